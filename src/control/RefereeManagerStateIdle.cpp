/*
 * Traces each hook of the idle state and returns empty lists, so the referee adds no messages to a
 * frame.
 */
#include "control/RefereeManagerStateIdle.h"

RefereeManagerStateIdle::RefereeManagerStateIdle() {
    mLog.mModuleName = "RefereeManagerStateIdle";
    mLog.Log("RefereeManagerStateIdle::RefereeManagerStateIdle()");
}

void RefereeManagerStateIdle::Initialize() {
    mLog.Log("RefereeManagerStateIdle::Initialize()");
    // Without this call the override would skip the base class's own set-up.
    StateObject::Initialize();
}

MessageList RefereeManagerStateIdle::OnEnter() {
    mLog.Log("RefereeManagerStateIdle::OnEnter()");
    return {};
}

MessageList RefereeManagerStateIdle::OnUpdate() {
    mLog.Log("RefereeManagerStateIdle::OnUpdate()");
    return {};
}

MessageList RefereeManagerStateIdle::OnExit() {
    mLog.Log("RefereeManagerStateIdle::OnExit()");
    return {};
}
