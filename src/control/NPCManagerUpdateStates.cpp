/*
 * Hook bodies that log under the class name handed to the constructor and return empty message
 * lists.
 */
#include "control/NPCManagerUpdateStates.h"

NPCManagerLoggingState::NPCManagerLoggingState(std::string class_name)
    : mClassName(std::move(class_name)) {
    mLog.mModuleName = mClassName;
    mLog.Log(mClassName + "::" + mClassName + "()");
}

void NPCManagerLoggingState::Initialize() {
    mLog.Log(mClassName + "::Initialize()");
    // The override hides the base version, so the base set-up has to be called explicitly.
    StateObject::Initialize();
}

MessageList NPCManagerLoggingState::OnEnter() {
    mLog.Log(mClassName + "::OnEnter()");
    return {};
}

MessageList NPCManagerLoggingState::OnUpdate() {
    mLog.Log(mClassName + "::OnUpdate()");
    return {};
}

MessageList NPCManagerLoggingState::OnExit() {
    mLog.Log(mClassName + "::OnExit()");
    return {};
}
