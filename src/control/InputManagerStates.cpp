/*
 * Gives the input manager's secondary states one shared body that traces each hook and returns no
 * messages.
 */
#include "control/InputManagerStates.h"

InputManagerLoggingState::InputManagerLoggingState(std::string class_name)
    : mClassName(std::move(class_name)) {
    // Reads the member, because the parameter has already been moved from.
    mLog.mModuleName = mClassName;
    mLog.Log(mClassName + "::" + mClassName + "()");
}

void InputManagerLoggingState::Initialize() {
    mLog.Log(mClassName + "::Initialize()");
    StateObject::Initialize();
}

MessageList InputManagerLoggingState::OnEnter() {
    mLog.Log(mClassName + "::OnEnter()");
    return {};
}

MessageList InputManagerLoggingState::OnUpdate() {
    mLog.Log(mClassName + "::OnUpdate()");
    return {};
}

MessageList InputManagerLoggingState::OnExit() {
    mLog.Log(mClassName + "::OnExit()");
    return {};
}
