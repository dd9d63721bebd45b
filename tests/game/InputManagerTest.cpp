/*
 * Checks that the input manager stays in its first state when input is turned off, that touches
 * become down, up and held messages, and that a position is reported just while a finger is down.
 * The manager is driven as a game loop would: it registers with the game manager, receives and
 * handles messages, then updates once per frame. States are also driven alone, without a manager,
 * to watch their phases and log traces. The logging switch, input state and main canvas are
 * global, so the tests set them before the calls that depend on them.
 */
#include "input/InputManager.h"
#include "core/GameManager.h"
#include "core/UserExperienceMessages.h"
#include "engine/DebugLog.h"
#include "engine/input/Input.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/Scene.h"
#include "input/InputManagerStateBasic.h"
#include "input/InputManagerStates.h"
#include "ui/UIUtils.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using engine::DebugLog;
using engine::Vector3;

TEST(InputManagerTest, FourStatesListeningOnlyForTurnOffInputWhichChangesNothing) {
    InputManager input;
    ASSERT_EQ(input.mStates.size(), 4u);
    EXPECT_EQ(input.mType, ManagerTypes::INPUT);
    EXPECT_EQ(input.mLog.mModuleName, "InputManager");
    // The order in mStates matters because mCurrState is an index into it: 0 selects the basic
    // state.
    EXPECT_NE(dynamic_cast<InputManagerStateBasic*>(input.mStates[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<InputManagerStateLevelEnd*>(input.mStates[1].get()), nullptr);
    EXPECT_NE(dynamic_cast<InputManagerStatePaused*>(input.mStates[2].get()), nullptr);
    EXPECT_NE(dynamic_cast<InputManagerStateUntouchable*>(input.mStates[3].get()), nullptr);

    GameManager gm;
    input.RegisterMessages(gm);
    EXPECT_EQ(input.mMessagesToListenFor, std::vector<MessageTypes>{MessageTypes::TURN_OFF_INPUT});
    // registering again delivers twice (as for every manager), but lists the kind once
    input.RegisterMessages(gm);
    EXPECT_EQ(input.mMessagesToListenFor, std::vector<MessageTypes>{MessageTypes::TURN_OFF_INPUT});
    // Drops the two registrations made above, so that the single call below leaves exactly one
    // entry; without the reset the count would be higher than 1.
    gm.mRegisteredManagersForMessages.reset();
    input.RegisterMessages(gm);
    const auto& router = *gm.mRegisteredManagersForMessages;
    for (int kind = 0; kind < NUM_MESSAGE_TYPES; ++kind) {
        const bool registered = kind == ToIndex(MessageTypes::TURN_OFF_INPUT);
        EXPECT_EQ(router[kind].size(), registered ? 1u : 0u) << kind;
    }

    auto& basic = static_cast<InputManagerStateBasic&>(*input.mStates[0]);
    for (int frame = 0; frame < 4; ++frame) {
        // Two frames run before the message and two from it on, so the same checks cover both
        // sides of the turn-off.
        if (frame == 2) {
            input.ReceiveMessage(std::make_shared<UserExperienceMessageTurnOffInput>());
            input.HandleMessages();
            EXPECT_TRUE(input.mReceivedMessages.empty());
        }
        EXPECT_TRUE(input.Update().empty()) << frame;
        EXPECT_EQ(input.mCurrState, 0u);
        EXPECT_FALSE(basic.mTouchDown);
    }
    // enter finishes at once, update never does
    EXPECT_TRUE(basic.CheckState(States::UPDATE));
    EXPECT_FALSE(input.HasTouchStarted({1, 2, 0}));
    EXPECT_FALSE(input.HasTouchEnded({1, 2, 0}));
}

TEST(InputManagerTest, OtherStatesRepeatTheirEnterAndTraceEveryHook) {
    // The global switch and each state's own mIsEnabled are both set before any hook runs, as the
    // checks below read the traces from the log ring.
    Logger::sLoggingEnabled = true;
    std::vector<std::unique_ptr<LoggingState>> states;
    states.push_back(std::make_unique<InputManagerStateLevelEnd>());
    states.push_back(std::make_unique<InputManagerStatePaused>());
    states.push_back(std::make_unique<InputManagerStateUntouchable>());
    for (auto& state : states) {
        state->mLog.mIsEnabled = true;
        const std::string name = state->mLog.mModuleName;
        DebugLog::ClearRing();
        state->Initialize();
        // CheckState still reports ENTER after every update, so these states do not move on to
        // UPDATE as the basic one does.
        for (int step = 0; step < 3; ++step) {
            EXPECT_TRUE(state->Update().empty());
            EXPECT_TRUE(state->CheckState(States::ENTER)) << name;
        }
        EXPECT_TRUE(DebugLog::Contains(name + "::Initialize()"));
        EXPECT_TRUE(DebugLog::Contains(name + "::OnEnter()"));
        EXPECT_TRUE(state->OnExit().empty());
        EXPECT_TRUE(DebugLog::Contains(name + "::OnExit()"));
    }
}

TEST(InputManagerTest, TouchMessageBuilders) {
    InputManagerStateBasic state;
    state.Initialize();
    MessageList sent;
    state.CreateDownMessage(sent, {1, 2, 3});
    EXPECT_TRUE(state.mTouchDown);
    state.CreateUpMessage(sent, {4, 5, 6});
    EXPECT_FALSE(state.mTouchDown);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]->GetMessageType(), MessageTypes::TOUCH_DOWN);
    EXPECT_EQ(static_cast<const InputMessageTouchDown&>(*sent[0]).mPosition,
              (TouchPosition{1, 2, 3}));
    EXPECT_EQ(sent[1]->GetMessageType(), MessageTypes::TOUCH_UP);
    EXPECT_EQ(static_cast<const InputMessageTouchUp&>(*sent[1]).mPosition,
              (TouchPosition{4, 5, 6}));

    // Which of seven calls send a held message, per delay.
    struct Case {
        // A positive delay makes the first call silent and then sends on each call whose index is
        // a multiple of it: 3 sends at 3 and 6, 2 at 2, 4 and 6. A negative delay sends on every
        // call.
        int32_t delay;
        std::vector<bool> sends;
    };
    const Case cases[] = {
        {InputManagerStateBasic::cDelayHeldMessageFrames, {1, 1, 1, 1, 1, 1, 1}},
        {-3, {1, 1, 1, 1, 1, 1, 1}},
        {1, {0, 1, 1, 1, 1, 1, 1}},
        {2, {0, 0, 1, 0, 1, 0, 1}},
        {3, {0, 0, 0, 1, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        // The count of calls lives in the state, so each case needs a fresh one, while the seven
        // calls of a case must share it.
        InputManagerStateBasic held;
        held.Initialize();
        for (size_t call = 0; call < c.sends.size(); ++call) {
            MessageList out;
            held.CreateHeldMessage(out, {7, 8, 0}, c.delay);
            // A held touch marks the finger as down even on a call that sends nothing.
            EXPECT_TRUE(held.mTouchDown);
            ASSERT_EQ(out.size(), c.sends[call] ? 1u : 0u)
                << "delay " << c.delay << " call " << call;
            if (!out.empty()) {
                EXPECT_EQ(out[0]->GetMessageType(), MessageTypes::TOUCH_HELD);
            }
        }
    }
}

TEST(InputManagerTest, TouchPositionOnlyWhileAFingerIsDown) {
    engine::Scene scene;
    scene.SetActive();
    engine::SceneObject* canvasObject = scene.CreateRectObject("Canvas");
    engine::Canvas* canvas = canvasObject->AddComponent<engine::Canvas>();
    OrbitUI::UIUtils::SetMainCanvas(canvas);
    engine::InputState& state = engine::Input::State();
    state.Reset();

    // A non-zero start value shows that a failed lookup leaves the caller's vector untouched.
    Vector3 position{5, 6, 7};
    state.BeginFrame();
    state.PointerMove(300, 400); // hovering is not touching
    EXPECT_FALSE(InputManager::GetTouchPosition(position));
    EXPECT_EQ(position, (Vector3{5, 6, 7}));

    state.PointerDown(120, 340);
    ASSERT_TRUE(InputManager::GetTouchPosition(position));
    EXPECT_EQ(position, (Vector3{120, 340, 0}));
    state.BeginFrame();
    state.PointerMove(150, 300);
    ASSERT_TRUE(InputManager::GetTouchPosition(position));
    EXPECT_EQ(position, (Vector3{150, 300, 0}));
    // the frame of the release still reads where the finger was lifted
    state.BeginFrame();
    state.PointerUp(160, 310);
    ASSERT_TRUE(InputManager::GetTouchPosition(position));
    EXPECT_EQ(position, (Vector3{160, 310, 0}));
    state.BeginFrame();
    // Zeroed so that a leftover (160, 310) from the release frame would show up if the lookup
    // wrote it again.
    position = Vector3{};
    EXPECT_FALSE(InputManager::GetTouchPosition(position));
    EXPECT_EQ(position, Vector3{});

    // Input state and main canvas outlast this test, but the canvas belongs to the local scene, so
    // the global pointer is cleared before the scene goes.
    state.Reset();
    OrbitUI::UIUtils::SetMainCanvas(nullptr);
}
