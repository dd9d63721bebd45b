/*
 * Traces each hook and returns no messages. Since OnEnter never sets its finished flag, Update
 * calls it again every time, and the later phases run only if SetState selects them.
 */
#include "core/LoggingState.h"

#include <utility>

LoggingState::LoggingState(std::string class_name) : mClassName(std::move(class_name)) {
    mLog.mModuleName = mClassName;
    mLog.Log(mClassName + "::" + mClassName + "()");
}

void LoggingState::Initialize() {
    mLog.Log(mClassName + "::Initialize()");
    // The base call does the actual reset to ENTER.
    StateObject::Initialize();
}

MessageList LoggingState::OnEnter() {
    mLog.Log(mClassName + "::OnEnter()");
    return {};
}

MessageList LoggingState::OnUpdate() {
    mLog.Log(mClassName + "::OnUpdate()");
    return {};
}

MessageList LoggingState::OnExit() {
    mLog.Log(mClassName + "::OnExit()");
    return {};
}
