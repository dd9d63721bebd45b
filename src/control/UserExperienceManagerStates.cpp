/*
 * Shared behaviour of the user-experience manager's passive states: each hook leaves a trace line
 * and returns no messages.
 */
#include "control/UserExperienceManagerStates.h"

UserExperienceLoggingState::UserExperienceLoggingState(std::string class_name)
    : mClassName(std::move(class_name)) {
    // Uses mClassName since class_name is empty or unspecified after the move.
    mLog.mModuleName = mClassName;
    mLog.Log(mClassName + "::" + mClassName + "()");
}

void UserExperienceLoggingState::Initialize() {
    mLog.Log(mClassName + "::Initialize()");
    StateObject::Initialize();
}

MessageList UserExperienceLoggingState::OnEnter() {
    mLog.Log(mClassName + "::OnEnter()");
    return {};
}

MessageList UserExperienceLoggingState::OnUpdate() {
    mLog.Log(mClassName + "::OnUpdate()");
    return {};
}

MessageList UserExperienceLoggingState::OnExit() {
    mLog.Log(mClassName + "::OnExit()");
    return {};
}
