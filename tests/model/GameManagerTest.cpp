/*
 * Tests how GameManager creates its managers, routes messages between them and runs as routines.
 * Scripted managers append a line to a shared trace when they are created, updated or given
 * messages, and the tests compare the trace with the expected order. In a frame the slots update
 * one after another, and what a manager sends is delivered right after its own update, before the
 * next slot runs. A receiver in a later slot can therefore use a message in the same frame, while
 * one in an earlier slot has already updated. The fixture resets the static mIsInitialized flag,
 * which would otherwise carry over between tests.
 */
#include "core/GameManager.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Trace = std::vector<std::string>;

/// A state that sends what it is told in its update and traces what it handles.
class ScriptedState : public StateObject {
public:
    ScriptedState(std::string name, Trace* trace, std::set<MessageTypes> kinds)
        : mName(std::move(name)), mTrace(trace) {
        mMessagesToListenFor = std::move(kinds);
    }
    // Ends the entering stage at once and sends as well, so messages scripted before the very
    // first frame go out in that frame.
    MessageList OnEnter() override {
        SetEndForOnEnter();
        return Send();
    }
    MessageList OnUpdate() override { return Send(); }
    // Writes one line per call with the numbers of the kinds in it. Two messages in one call read
    // "handles 13 13", whereas two calls would give two lines.
    void HandleMessages(const MessageList& messages) override {
        std::string line = mName + " handles";
        for (const auto& m : messages) {
            line += " " + std::to_string(ToIndex(m->GetMessageType()));
        }
        mTrace->push_back(line);
    }
    // Filled by a test before a frame and emptied by Send, so each script is played once.
    std::vector<MessageTypes> mToSend;

private:
    MessageList Send() {
        mTrace->push_back(mName + " updates");
        MessageList out;
        for (MessageTypes kind : mToSend) {
            out.push_back(std::make_shared<Message>(kind));
        }
        mToSend.clear();
        return out;
    }
    std::string mName;
    // Not owned. The trace must outlive the state, which writes to it on each update.
    Trace* mTrace;
};

class ScriptedManager : public Manager {
public:
    ScriptedManager(ManagerTypes type, Trace* trace, std::set<MessageTypes> kinds)
        : Manager(type, 1, 0) {
        mStates[0] =
            std::make_unique<ScriptedState>(std::string(ToString(type)), trace, std::move(kinds));
        InitializeStates();
        // Written at the end of the constructor, so the trace gives the order in which the
        // factories ran.
        trace->push_back(std::string(ToString(type)) + " created");
    }
    ScriptedState& State() { return static_cast<ScriptedState&>(*mStates[0]); }
};

class GameManagerTest : public ::testing::Test {
protected:
    void SetUp() override { GameManager::mIsInitialized = false; }

    /// A game manager whose five slots are scripted managers.
    void InstallScripted(GameManager& gm, ManagerTypes slot, std::set<MessageTypes> kinds) {
        // The factory runs later, inside CreateAndRegisterManagers, so slot and kinds are captured
        // by value. Only the fixture is captured by pointer, for its trace.
        gm.SetManagerFactory(slot, [this, slot, kinds] {
            return std::make_unique<ScriptedManager>(slot, &mTrace, kinds);
        });
    }
    // Valid only after the managers were created and for a slot that holds a scripted one, because
    // the result of Get is dereferenced unchecked.
    ScriptedManager& Scripted(GameManager& gm, ManagerTypes slot) {
        return *gm.Get<ScriptedManager>(slot);
    }
    void InstallAllScripted(GameManager& gm) {
        using M = MessageTypes;
        InstallScripted(gm, ManagerTypes::INPUT, {M::TURN_OFF_INPUT});
        InstallScripted(gm, ManagerTypes::NPC, {M::SWAP_TILES});
        InstallScripted(gm, ManagerTypes::BOARD, {M::SWAP_TILES, M::GRID_LOCATION_SELECTED});
        InstallScripted(gm, ManagerTypes::USER_EXPERIENCE, {M::SWAP_RESPONSE, M::POSSIBLE_MOVES});
        InstallScripted(gm, ManagerTypes::REFEREE, {});
    }

    Trace mTrace;
};

} // namespace

TEST_F(GameManagerTest, SetUpClaimsTheInstanceOnceSeedsAndKeepsTheScreenOn) {
    // Start from a different timeout and a different seed, so that the values found after SetUp
    // can only come from SetUp.
    engine::Screen::SetSleepTimeout(engine::Screen::SYSTEM_SETTING);
    engine::Random::InitState(99);
    {
        GameManager first;
        first.SetUp();
        EXPECT_EQ(GameManager::Instance, &first);
        EXPECT_EQ(engine::Screen::SleepTimeout(), engine::Screen::NEVER_SLEEP);
        EXPECT_NE(first.mAnimationQueue, nullptr);
        // SetUp must have seeded with 10: the draw after it equals the first draw after seeding
        // with 10 by hand.
        const int drawn = engine::Random::Range(0, 1000000);
        engine::Random::InitState(10);
        EXPECT_EQ(drawn, engine::Random::Range(0, 1000000));

        // A second instance may run SetUp, but the first one keeps the claim. At the end of the
        // block second is destroyed before first.
        GameManager second;
        second.SetUp();
        EXPECT_EQ(GameManager::Instance, &first);
    }
    // No dangling instance once its owner is gone.
    EXPECT_EQ(GameManager::Instance, nullptr);
}

TEST_F(GameManagerTest, ManagersAreCreatedInGameOrderAndRegisteredInSlotOrder) {
    GameManager gm;
    InstallAllScripted(gm);
    gm.CreateAndRegisterManagers();
    // Creation follows its own order, not the slot order INPUT, NPC, BOARD, USER_EXPERIENCE,
    // REFEREE.
    const Trace created = {"INPUT created", "USER_EXPERIENCE created", "BOARD created",
                           "REFEREE created", "NPC created"};
    EXPECT_EQ(mTrace, created);
    EXPECT_TRUE(GameManager::mIsInitialized);

    const auto& swap = (*gm.mRegisteredManagersForMessages)[ToIndex(MessageTypes::SWAP_TILES)];
    ASSERT_EQ(swap.size(), 2u);
    // The NPC comes first although the board was created before it, so receivers are registered by
    // slot and not by creation.
    EXPECT_EQ(swap[0], gm.GetManager(ManagerTypes::NPC));
    EXPECT_EQ(swap[1], gm.GetManager(ManagerTypes::BOARD));
}

TEST_F(GameManagerTest, EmptySlotsAreSkipped) {
    GameManager gm;
    // A null factory leaves its slot empty, even where a default manager exists.
    gm.SetManagerFactory(ManagerTypes::NPC, nullptr);
    gm.SetManagerFactory(ManagerTypes::REFEREE, nullptr);
    InstallScripted(gm, ManagerTypes::BOARD, {MessageTypes::SWAP_TILES});
    gm.CreateAndRegisterManagers();
    EXPECT_EQ(gm.GetManager(ManagerTypes::INPUT), nullptr);
    EXPECT_EQ(gm.GetManager(ManagerTypes::NPC), nullptr);
    // The end marker of the enum is no slot, and looking it up gives null instead of reading past
    // the table.
    EXPECT_EQ(gm.GetManager(ManagerTypes::MAX_NUMBER_OF_MANAGERS), nullptr);
    Scripted(gm, ManagerTypes::BOARD).State().mToSend = {MessageTypes::SWAP_TILES};
    gm.UpdateManagers();
    // The board listens for the kind it sends, so its own message is the last thing traced, after
    // its update; the empty slots add no lines.
    EXPECT_EQ(mTrace.back(), "BOARD handles 13");
}

TEST_F(GameManagerTest, RouterDeliversInOrderAndHandlesEachReceiverOnce) {
    using M = MessageTypes;
    GameManager gm;
    InstallAllScripted(gm);
    gm.CreateAndRegisterManagers();
    // Drops the "created" lines, so the comparison starts with the frame.
    mTrace.clear();
    // The user-experience manager (slot 3) sends to the board (slot 2, earlier) and to itself
    // (via a kind both listen for) in one step.
    Scripted(gm, ManagerTypes::USER_EXPERIENCE).State().mToSend = {M::SWAP_TILES, M::POSSIBLE_MOVES,
                                                                   M::SWAP_TILES, M::UNUSED};
    gm.UpdateManagers();
    const Trace expected = {
        "INPUT updates",
        "NPC updates",
        "BOARD updates",
        "USER_EXPERIENCE updates",
        // Receivers in the order of their first message; two SWAP_TILES, one handling each.
        "NPC handles 13 13",
        "BOARD handles 13 13",
        "USER_EXPERIENCE handles 1",
        "REFEREE updates",
    };
    EXPECT_EQ(mTrace, expected);
    // UNUSED has no listener. It is dropped with the rest and must not linger into the next
    // manager's step.
    EXPECT_TRUE(gm.mMessageList.empty());

    // A later slot acts on a message in the same frame, before its own update.
    mTrace.clear();
    Scripted(gm, ManagerTypes::BOARD).State().mToSend = {M::SWAP_RESPONSE};
    gm.UpdateManagers();
    const Trace later = {"INPUT updates",           "NPC updates",
                         "BOARD updates",           "USER_EXPERIENCE handles 4",
                         "USER_EXPERIENCE updates", "REFEREE updates"};
    EXPECT_EQ(mTrace, later);
}

TEST_F(GameManagerTest, RegisteringTwiceDeliversTwiceAndBadKindsAreRefused) {
    using M = MessageTypes;
    GameManager gm;
    Trace trace;
    ScriptedManager receiver(ManagerTypes::BOARD, &trace, {});
    ScriptedManager sender(ManagerTypes::INPUT, &trace, {});
    // The table of receivers does not exist until the first registration.
    EXPECT_EQ(gm.mRegisteredManagersForMessages, nullptr);
    // TOUCH_UP is given twice on purpose, and each entry counts. The last two kinds lie outside
    // the table of 15 lists and would index past it if they were not refused.
    gm.RegisterMessages(&receiver, {M::TOUCH_UP, M::TOUCH_UP, M::MAX_NUMBER_OF_MESSAGE_TYPES,
                                    static_cast<MessageTypes>(-1)});
    ASSERT_NE(gm.mRegisteredManagersForMessages, nullptr);
    EXPECT_EQ(gm.mRegisteredManagersForMessages->size(), 15u);

    trace.clear();
    // One message of kind 10 is sent, but the double registration makes the receiver handle "10
    // 10" in a single call. The out-of-range kind and TOUCH_DOWN, which has no listener, reach
    // nobody.
    sender.State().mToSend = {M::TOUCH_UP, M::MAX_NUMBER_OF_MESSAGE_TYPES, M::TOUCH_DOWN};
    gm.UpdateManager(&sender);
    gm.UpdateManager(nullptr);
    EXPECT_EQ(trace, (Trace{"INPUT updates", "BOARD handles 10 10"}));
}

TEST_F(GameManagerTest, StartUpWaitsAFrameAndRunFrameEndsAfterTheFrame) {
    engine::ManualClock clock;
    engine::Time::Reset(&clock);
    engine::RoutineRunner runner;
    // Plays one engine frame: time moves on, routines waiting for the next frame resume, the frame
    // is drawn, and then routines waiting for its end resume.
    auto frame = [&] {
        clock.Advance(0.016);
        engine::Time::Advance();
        runner.ResumeAfterUpdate();
        mTrace.push_back("render");
        runner.ResumeEndOfFrame();
    };

    GameManager gm;
    InstallAllScripted(gm);
    const auto startUp = runner.Start(gm.StartUp());
    EXPECT_TRUE(runner.IsRunning(startUp));
    // Starting the routine creates nothing yet; the managers appear only once a frame has passed.
    EXPECT_TRUE(mTrace.empty());
    frame();
    EXPECT_FALSE(runner.IsRunning(startUp));
    EXPECT_TRUE(GameManager::mIsInitialized);
    EXPECT_NE(gm.GetManager(ManagerTypes::REFEREE), nullptr);

    mTrace.clear();
    const auto pass = runner.Start(gm.RunFrame());
    // RunFrame updates the managers as soon as it is started: five lines, one update for each
    // slot, before it waits.
    EXPECT_EQ(mTrace.size(), 5u);
    clock.Advance(0.016);
    engine::Time::Advance();
    runner.ResumeAfterUpdate();
    EXPECT_TRUE(runner.IsRunning(pass)); // still waiting for the frame's end
    runner.ResumeEndOfFrame();
    EXPECT_FALSE(runner.IsRunning(pass));
    // Time was pointed at the local clock, so it has to be released before that clock is
    // destroyed.
    engine::Time::Reset(nullptr);
}
