/*
 * Checks the NPC and referee managers, first through their state objects alone and then inside a
 * GameManager with its default factories. A state takes messages through HandleMessages, which may
 * change its internal state, and sends its answer from a later Update. For the tests with a
 * GameManager, a spy takes the user-experience slot, records the kinds it receives and sends what
 * the test hands it. A manager factory has to be set before CreateAndRegisterManagers, which
 * builds the managers from them.
 */
#include "control/NPCManager.h"
#include "control/NPCManagerStateBasic.h"
#include "control/RefereeManager.h"
#include "core/GameManager.h"
#include "core/UserExperienceMessages.h"
#include "engine/DebugLog.h"

#include <gtest/gtest.h>

#include <utility>

using engine::DebugLog;

namespace {

MessageList One(MessagePtr message) {
    return {std::move(message)};
}

// These two objects are shared by the tests and sent repeatedly, so a handler must not alter them.
const MessagePtr SWAP = std::make_shared<UserExperienceMessageSwapTiles>(1, 1, 2, 1);
const MessagePtr ACK = std::make_shared<UserExperienceMessageAcknowledgeNPCUpdate>();

} // namespace

TEST(NPCManager, BuildsFiveStatesAndListensForItsThreeKinds) {
    NPCManager npc;
    ASSERT_EQ(npc.mStates.size(), 5u);
    EXPECT_EQ(npc.mType, ManagerTypes::NPC);
    EXPECT_EQ(npc.mLog.mModuleName, "Manager");
    GameManager gm;
    npc.RegisterMessages(gm);
    // The comparison is of vectors, so the order of registration counts as well as the kinds.
    const std::vector<MessageTypes> kinds = {MessageTypes::UPDATED_GRID_LOCATION,
                                             MessageTypes::SWAP_TILES,
                                             MessageTypes::ACKNOWLEDGE_NPC_UPDATE};
    EXPECT_EQ(npc.mMessagesToListenFor, kinds);
}

TEST(NPCManager, SwapBeforeEnoughTurnsChangesNothingAndSendsNothing) {
    NPCManagerStateBasic state;
    state.Initialize();
    // The first swap is handled before any Update, while the state is still entering. Twenty swaps
    // do not bring it out of IDLE, which is why the tests that want an action set the turn count
    // by hand.
    for (int frame = 0; frame < 20; ++frame) {
        state.HandleMessages(One(SWAP));
        EXPECT_TRUE(state.Update().empty());
    }
    EXPECT_EQ(state.mState, NPCManagerInternalStatesBasic::IDLE);
    EXPECT_TRUE(state.CheckState(States::UPDATE));
}

TEST(NPCManager, ActsOnceReadyThenGoesIdle) {
    NPCManagerStateBasic state;
    state.Initialize();
    state.Update(); // ENTER completes at once
    // Reaching the threshold exactly is enough; the next swap then moves the state to ACT.
    state.mTurnsWaitedSoFar = state.mTurnsToWaitBeforeActing;
    state.HandleMessages(One(SWAP));
    EXPECT_EQ(state.mState, NPCManagerInternalStatesBasic::ACT);
    // The request leaves from Update, not from HandleMessages. The same Update returns the state
    // to IDLE, so the one after it sends nothing.
    const MessageList sent = state.Update();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->GetMessageType(), MessageTypes::REQUEST_NPC_UPDATE);
    EXPECT_EQ(state.mState, NPCManagerInternalStatesBasic::IDLE);
    EXPECT_TRUE(state.Update().empty());
}

TEST(NPCManager, ReactsOnEveryFrameAfterAcknowledgeAndLogsUnknownKinds) {
    NPCManagerStateBasic state;
    // The state's own log has to be switched on, or the lines checked below would not be written.
    state.mLog.mIsEnabled = true;
    state.Initialize();
    state.Update();
    state.HandleMessages(One(ACK));
    EXPECT_EQ(state.mState, NPCManagerInternalStatesBasic::REACT);
    for (int frame = 0; frame < 3; ++frame) {
        // Clearing the ring in each round makes sure the line found was written by this frame's
        // Update. REACT does not end by itself, so the line comes back each time.
        DebugLog::ClearRing();
        EXPECT_TRUE(state.Update().empty());
        EXPECT_TRUE(DebugLog::Contains("I am reacting. Like NPCs do."));
    }
    DebugLog::ClearRing();
    // One kind the state has no case for and one null entry: together they leave two log lines,
    // and the state stays in REACT.
    state.HandleMessages({std::make_shared<Message>(MessageTypes::TOUCH_DOWN), nullptr});
    EXPECT_EQ(DebugLog::Lines().size(), 2u);
    EXPECT_TRUE(DebugLog::Contains("Error in NPCManagerStateBasic::HandleMessages. Received a "
                                   "message we don't know how to handle. Error"));
    EXPECT_EQ(state.mState, NPCManagerInternalStatesBasic::REACT);
}

TEST(RefereeManager, IdlesInEnterForeverAndRegistersNothing) {
    RefereeManager referee;
    ASSERT_EQ(referee.mStates.size(), 1u);
    StateObject& idle = *referee.mStates[0];
    idle.mLog.mIsEnabled = true;
    GameManager gm;
    referee.RegisterMessages(gm);
    EXPECT_TRUE(referee.mMessagesToListenFor.empty());
    // OnEnter never reports its end, so each Update runs it again and the state does not get past
    // ENTER.
    for (int frame = 0; frame < 3; ++frame) {
        DebugLog::ClearRing();
        EXPECT_TRUE(referee.Update().empty());
        EXPECT_TRUE(DebugLog::Contains("RefereeManagerStateIdle::OnEnter()"));
        EXPECT_TRUE(idle.CheckState(States::ENTER));
    }
}

namespace {

/// Stands in for the user-experience manager: listens for every kind, keeps what it was sent and
/// sends what the test gives it in its next update.
class SpyState : public StateObject {
public:
    SpyState() {
        // Covers the kinds from 0 up to NUM_MESSAGE_TYPES, so a kind added to the enum is picked
        // up without a change here.
        for (int kind = 0; kind < NUM_MESSAGE_TYPES; ++kind) {
            mMessagesToListenFor.insert(static_cast<MessageTypes>(kind));
        }
    }
    void HandleMessages(const MessageList& messages) override {
        for (const auto& m : messages) {
            mSeen.push_back(m->GetMessageType());
        }
    }
    // exchange hands over the list and leaves an empty one behind, so a message set by a test goes
    // out once and not on each frame.
    MessageList OnUpdate() override { return std::exchange(mToSend, {}); }
    std::vector<MessageTypes> mSeen;
    MessageList mToSend;
};

class SpyManager : public Manager {
public:
    SpyManager() : Manager(ManagerTypes::USER_EXPERIENCE, 1, 0) {
        // The single state slot must be filled before InitializeStates runs over the states.
        mStates[0] = std::make_unique<SpyState>();
        InitializeStates();
    }
};

} // namespace

TEST(GameManagerDefaults, ModelManagersSendNothingButTheFirstBoard) {
    GameManager gm;
    gm.SetManagerFactory(ManagerTypes::USER_EXPERIENCE,
                         [] { return std::make_unique<SpyManager>(); });
    gm.CreateAndRegisterManagers();
    EXPECT_NE(gm.Get<NPCManager>(ManagerTypes::NPC), nullptr);
    EXPECT_NE(gm.Get<RefereeManager>(ManagerTypes::REFEREE), nullptr);
    // The input slot has no default factory, so it stays empty unless one is set.
    EXPECT_EQ(gm.GetManager(ManagerTypes::INPUT), nullptr);
    // A reference, so it keeps showing what the spy receives in the frames below. The cast holds
    // because the factory above built a SpyManager for this slot.
    const auto& seen =
        static_cast<SpyState&>(*gm.GetManager(ManagerTypes::USER_EXPERIENCE)->mStates[0]).mSeen;
    // The board state enters on the first frame and announces its board on the second.
    gm.UpdateManagers();
    EXPECT_TRUE(seen.empty());
    gm.UpdateManagers();
    EXPECT_EQ(seen, std::vector<MessageTypes>{MessageTypes::CREATE_NEW_BOARD});
    // Without input the managers stay silent: after 30 more frames the first board is still the
    // one message seen.
    for (int frame = 0; frame < 30; ++frame) {
        gm.UpdateManagers();
    }
    EXPECT_EQ(seen.size(), 1u);
}

TEST(GameManagerDefaults, SwapReachesBoardAndNPCWhichAnswerNextFrame) {
    GameManager gm;
    gm.SetManagerFactory(ManagerTypes::USER_EXPERIENCE,
                         [] { return std::make_unique<SpyManager>(); });
    gm.CreateAndRegisterManagers();
    auto& spy = static_cast<SpyState&>(*gm.GetManager(ManagerTypes::USER_EXPERIENCE)->mStates[0]);
    auto& npc = static_cast<NPCManagerStateBasic&>(*gm.GetManager(ManagerTypes::NPC)->mStates[0]);
    // Makes the NPC ready in advance; it still waits for a swap message before it acts.
    npc.mTurnsWaitedSoFar = npc.mTurnsToWaitBeforeActing;
    gm.UpdateManagers();
    gm.UpdateManagers(); // the first board arrives
    spy.mSeen.clear();

    spy.mToSend = {SWAP};
    gm.UpdateManagers();
    // The NPC and board (earlier slots) took the swap after the sender's update...
    EXPECT_EQ(npc.mState, NPCManagerInternalStatesBasic::ACT);
    // The spy listens for every kind, so its own swap comes back to it in the same frame.
    EXPECT_EQ(spy.mSeen, std::vector<MessageTypes>{MessageTypes::SWAP_TILES});
    spy.mSeen.clear();
    // ...and answer in their own updates of the next frame, in slot order.
    gm.UpdateManagers();
    // The NPC's slot comes before the board's, so its request is seen first. Both slots come
    // before the spy's, so both answers reach it within this frame.
    const std::vector<MessageTypes> answers = {MessageTypes::REQUEST_NPC_UPDATE,
                                               MessageTypes::SWAP_RESPONSE};
    EXPECT_EQ(spy.mSeen, answers);
    EXPECT_EQ(npc.mState, NPCManagerInternalStatesBasic::IDLE);
}
