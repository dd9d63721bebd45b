/*
 * Checks how StateObject moves through its phases and how Manager drives its states, merges the
 * messages they listen for and hands over what it has received. Small subclasses make this
 * visible: one sends a message for each phase call, one records the batches it is given, and a
 * manager holds two of the latter. The tests step Update or HandleMessages by hand and then read
 * the phase, the records or the shared ring of DebugLog, which has to be cleared before it is
 * searched.
 */
#include "core/Manager.h"
#include "core/NPCMessages.h"
#include "core/StateObject.h"
#include "engine/DebugLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

using engine::DebugLog;

namespace {

/// A state whose phase routines finish only after a given number of calls each, and send one
/// message per call so the test can see which routine ran.
class CountingState : public StateObject {
public:
    CountingState(int enter_calls, int update_calls, int exit_calls)
        : mNeed{enter_calls, update_calls, exit_calls} {}

    MessageList OnEnter() override { return Step(0, MessageTypes::TOUCH_DOWN); }
    MessageList OnUpdate() override { return Step(1, MessageTypes::TOUCH_HELD); }
    MessageList OnExit() override { return Step(2, MessageTypes::TOUCH_UP); }

private:
    MessageList Step(int phase, MessageTypes kind) {
        // The call is counted before the comparison, and the message is sent either way, so a need
        // of 2 gives two messages and the second call ends the phase. The counts are not reset by
        // Initialize: in a second run each phase that was completed before ends on its first call.
        if (++mCalls[phase] >= mNeed[phase]) {
            if (phase == 0) {
                SetEndForOnEnter();
            } else if (phase == 1) {
                SetEndForOnUpdate();
            } else {
                SetEndForOnExit();
            }
        }
        return {std::make_shared<Message>(kind)};
    }
    int mNeed[3];
    int mCalls[3] = {0, 0, 0};
};

// Asks for the given kinds and records how often it was handed a batch and how large the last one
// was.
class ListeningState : public StateObject {
public:
    explicit ListeningState(std::set<MessageTypes> kinds) : mKinds(std::move(kinds)) {}
    std::set<MessageTypes> GetMessagesToListenFor() override {
        // Inserting into a set makes repeated calls harmless: the same kinds are not added twice.
        mMessagesToListenFor.insert(mKinds.begin(), mKinds.end());
        return mMessagesToListenFor;
    }
    void HandleMessages(const MessageList& messages) override {
        ++mHandleCalls;
        mLastBatchSize = messages.size();
    }
    std::set<MessageTypes> mKinds;
    int mHandleCalls = 0;
    // Starts at a size no test sends, so that an empty batch can be told from no batch at all.
    std::size_t mLastBatchSize = 99;
};

class TwoStateManager : public Manager {
public:
    TwoStateManager(std::set<MessageTypes> first, std::set<MessageTypes> second,
                    std::vector<MessageTypes> own = {})
        : Manager(ManagerTypes::BOARD, 2, 0) {
        // The slots are assigned by index, so the base constructor must already have made room for
        // two. They are filled before InitializeStates runs over them.
        mStates[0] = std::make_unique<ListeningState>(std::move(first));
        mStates[1] = std::make_unique<ListeningState>(std::move(second));
        mOwn = std::move(own);
        InitializeStates();
    }
    const std::vector<MessageTypes>& Kinds() {
        // The manager's own kinds are put into the list just before it is read. Clearing mOwn
        // afterwards keeps a second call from adding them again.
        mMessagesToListenFor.insert(mMessagesToListenFor.end(), mOwn.begin(), mOwn.end());
        mOwn.clear();
        return GetMessagesToListenFor();
    }
    // The cast holds because the constructor puts a ListeningState in both slots; i must be 0 or
    // 1.
    ListeningState& State(int i) { return static_cast<ListeningState&>(*mStates[i]); }

private:
    std::vector<MessageTypes> mOwn;
};

// Reduces messages to their kinds, since comparing the shared pointers would compare addresses.
std::vector<MessageTypes> Kinds(const MessageList& messages) {
    std::vector<MessageTypes> kinds;
    for (const auto& m : messages) {
        kinds.push_back(m->GetMessageType());
    }
    return kinds;
}

} // namespace

TEST(StateObject, BasePassesThroughOnePhasePerStep) {
    StateObject state;
    state.Initialize();
    // The base routines end their phase at once, so each Update moves one phase on. The fourth
    // step shows that a finished state stays finished.
    const States expected[] = {States::UPDATE, States::EXIT, States::MAX_NUMBER_OF_STATES,
                               States::MAX_NUMBER_OF_STATES};
    for (States phase : expected) {
        EXPECT_TRUE(state.Update().empty());
        EXPECT_TRUE(state.CheckState(phase)) << ToString(phase);
    }
    // No end flag may stay set, or it would cut short the same phase in a later run.
    EXPECT_FALSE(state.CheckEndOnEnter() || state.CheckEndUpdate() || state.CheckEndOnExit());
}

TEST(StateObject, PhaseRoutinesRunUntilTheySetTheirFlag) {
    CountingState state(2, 3, 1);
    state.Initialize();
    std::vector<MessageTypes> sent;
    // Two, three and one calls make six messages. The last two of the eight steps show that a
    // finished state runs no more routines.
    for (int step = 0; step < 8; ++step) {
        for (MessageTypes kind : Kinds(state.Update())) {
            sent.push_back(kind);
        }
    }
    using M = MessageTypes;
    const std::vector<MessageTypes> expected = {M::TOUCH_DOWN, M::TOUCH_DOWN, M::TOUCH_HELD,
                                                M::TOUCH_HELD, M::TOUCH_HELD, M::TOUCH_UP};
    EXPECT_EQ(sent, expected);
    EXPECT_TRUE(state.CheckState(States::MAX_NUMBER_OF_STATES));

    // Initialize starts the machine over.
    state.Initialize();
    EXPECT_TRUE(state.CheckState(States::ENTER));
    EXPECT_EQ(Kinds(state.Update()), std::vector<MessageTypes>{M::TOUCH_DOWN});
}

TEST(StateObject, MessageKindIsSetByConstructor) {
    NPCManagerRequestUpdateMessage request;
    EXPECT_EQ(request.GetMessageType(), MessageTypes::REQUEST_NPC_UPDATE);
    EXPECT_EQ(ToString(MessageTypes::SWAP_TILES), "SWAP_TILES");
    // A value without a name has to give a text, not fail.
    EXPECT_EQ(ToString(static_cast<MessageTypes>(42)), "UNKNOWN");
}

TEST(Manager, ListenSetsMergeWithoutDuplicates) {
    using M = MessageTypes;
    TwoStateManager manager({M::SWAP_TILES, M::TOUCH_UP}, {M::TOUCH_UP, M::POSSIBLE_MOVES});
    // TOUCH_UP is wanted by both states and appears once. The vectors are compared element by
    // element, so the order counts too.
    const std::vector<MessageTypes> expected = {M::POSSIBLE_MOVES, M::TOUCH_UP, M::SWAP_TILES};
    EXPECT_EQ(manager.Kinds(), expected);
    // A second call keeps the list and does not append again.
    EXPECT_EQ(manager.Kinds(), expected);
}

TEST(Manager, OwnKindsReplaceTheStates) {
    using M = MessageTypes;
    TwoStateManager manager({M::SWAP_TILES}, {M::TOUCH_UP}, {M::TURN_OFF_INPUT});
    // A list of the manager's own is not merged with the states' kinds: neither SWAP_TILES nor
    // TOUCH_UP is in it.
    EXPECT_EQ(manager.Kinds(), std::vector<MessageTypes>{M::TURN_OFF_INPUT});
}

TEST(Manager, HandleMessagesPassesTheBatchAndEmptiesIt) {
    TwoStateManager manager({}, {});
    // The message counts are looked up in the log, so the manager's log is switched on and lines
    // of earlier tests are cleared away.
    manager.mLog.mIsEnabled = true;
    DebugLog::ClearRing();

    // Even with nothing received the current state is called, with a batch of size 0.
    manager.HandleMessages();
    EXPECT_EQ(manager.State(0).mHandleCalls, 1);
    EXPECT_EQ(manager.State(0).mLastBatchSize, 0u);
    EXPECT_TRUE(DebugLog::Contains("BOARD: Message countB: 0"));

    manager.ReceiveMessage(std::make_shared<Message>(MessageTypes::SWAP_TILES));
    manager.ReceiveMessage(std::make_shared<Message>(MessageTypes::SWAP_TILES));
    manager.HandleMessages();
    // Both messages arrive in one batch; equal kinds are not merged into one.
    EXPECT_EQ(manager.State(0).mLastBatchSize, 2u);
    EXPECT_TRUE(manager.mReceivedMessages.empty());
    EXPECT_TRUE(DebugLog::Contains("BOARD: Message countB: 2"));
    // Only the current state is handed messages.
    EXPECT_EQ(manager.State(1).mHandleCalls, 0);
}

TEST(Manager, SetStateResetsTheStateLeftAndMissingStatesAreHarmless) {
    TwoStateManager manager({}, {});
    // Two steps bring state 0 from ENTER through UPDATE to EXIT, so the reset below has something
    // to undo.
    manager.Update();
    manager.Update();
    EXPECT_TRUE(manager.State(0).CheckState(States::EXIT));
    manager.SetState(1);
    EXPECT_TRUE(manager.State(0).CheckState(States::ENTER));
    EXPECT_EQ(manager.CurrentState(), &manager.State(1));

    // There are only slots 0 and 1, so 7 leaves the manager without a current state. Update then
    // returns nothing, and HandleMessages still empties the queue, so messages do not pile up.
    manager.SetState(7);
    EXPECT_EQ(manager.CurrentState(), nullptr);
    EXPECT_TRUE(manager.Update().empty());
    manager.ReceiveMessage(std::make_shared<Message>(MessageTypes::SWAP_TILES));
    manager.HandleMessages();
    EXPECT_TRUE(manager.mReceivedMessages.empty());
}
