/*
 * Steps a state through its phases: Update runs the hook for the current phase, and the hook ends
 * that phase by setting its finished flag. Derived states override the hooks and leave the
 * transitions to Update.
 */
#include "core/StateObject.h"

void StateObject::Initialize() {
    mIsFinishedOnEnter = false;
    mIsFinishedUpdating = false;
    mIsFinishedOnExit = false;
    mState = States::ENTER;
}

std::set<MessageTypes> StateObject::GetMessagesToListenFor() {
    return mMessagesToListenFor;
}

void StateObject::HandleMessages(const MessageList& /*messages*/) {}

MessageList StateObject::OnEnter() {
    SetEndForOnEnter();
    return {};
}

MessageList StateObject::OnUpdate() {
    SetEndForOnUpdate();
    return {};
}

MessageList StateObject::OnExit() {
    SetEndForOnExit();
    return {};
}

MessageList StateObject::Update() {
    MessageList result;
    // The else-if chain keeps it to one phase per call: with the base hooks, three calls run
    // enter, update and exit, and a fourth returns an empty list.
    if (mState == States::EXIT) {
        result = OnExit();
        if (mIsFinishedOnExit) {
            ExitOnExit();
        }
    } else if (mState == States::UPDATE) {
        result = OnUpdate();
        if (mIsFinishedUpdating) {
            ExitOnUpdate();
        }
    } else if (mState == States::ENTER) {
        result = OnEnter();
        if (mIsFinishedOnEnter) {
            ExitOnEnter();
        }
    }
    return result;
}

void StateObject::ExitOnEnter() {
    mState = States::UPDATE;
    mIsFinishedOnEnter = false;
}

void StateObject::ExitOnUpdate() {
    mState = States::EXIT;
    mIsFinishedUpdating = false;
}

void StateObject::ExitOnExit() {
    // No branch of Update matches this value, so the state rests until Initialize or SetState
    // moves it.
    mState = States::MAX_NUMBER_OF_STATES;
    mIsFinishedOnExit = false;
}
