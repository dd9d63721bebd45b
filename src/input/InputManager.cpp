#include "input/InputManager.h"

#include "engine/input/Input.h"
#include "input/InputManagerStateBasic.h"
#include "input/InputManagerStates.h"
#include "ui/UIUtils.h"

#include <string>

InputManager::InputManager()
    : Manager(ManagerTypes::INPUT,
              static_cast<uint32_t>(InputManagerStates::MAX_INPUT_MANAGER_STATES),
              static_cast<uint32_t>(InputManagerStates::BASIC)) {
    mLog.mModuleName = "InputManager";
    mStates[0] = std::make_unique<InputManagerStateBasic>();
    mStates[1] = std::make_unique<InputManagerStateLevelEnd>();
    mStates[2] = std::make_unique<InputManagerStatePaused>();
    mStates[3] = std::make_unique<InputManagerStateUntouchable>();
    InitializeStates();
}

const std::vector<MessageTypes>& InputManager::GetMessagesToListenFor() {
    // Its own kind goes in first, so the states' sets are not consulted; once only, so asking
    // again cannot register the manager twice.
    if (mMessagesToListenFor.empty()) {
        mMessagesToListenFor.push_back(MessageTypes::TURN_OFF_INPUT);
    }
    return Manager::GetMessagesToListenFor();
}

void InputManager::HandleMessages() {
    if (Logger::sLoggingEnabled && mLog.mIsEnabled) {
        mLog.Log("InputManager::HandleMessages: " + std::to_string(mReceivedMessages.size()));
    }
    MessageList batch;
    batch.swap(mReceivedMessages);
    if (StateObject* state = CurrentState()) {
        state->HandleMessages(batch);
    }
}

bool InputManager::HasTouchStarted(const engine::Vector3& /*position*/) const {
    return false;
}

bool InputManager::HasTouchEnded(const engine::Vector3& /*position*/) const {
    return false;
}

bool InputManager::GetTouchPosition(engine::Vector3& position) {
    if (engine::Input::TouchCount() <= 0) {
        return false;
    }
    // The first touch is what says a finger is down; where it is comes from the pointer, which
    // the UI utilities already convert into the canvas's space.
    (void)engine::Input::GetTouch(0);
    position = OrbitUI::UIUtils::GetMousePosition();
    return true;
}
