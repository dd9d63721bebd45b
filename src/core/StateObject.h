#pragma once

#include "core/CoreEnums.h"
#include "core/Logger.h"
#include "core/Message.h"

#include <set>

/// Base of every manager state: a three-phase machine (enter, update, exit) advanced one step
/// per frame, and the set of message kinds the state handles.
class StateObject {
public:
    StateObject() = default;
    virtual ~StateObject() = default;
    StateObject(const StateObject&) = delete;
    StateObject& operator=(const StateObject&) = delete;

    /// Clears the finished flags and goes back to ENTER.
    virtual void Initialize();
    virtual std::set<MessageTypes> GetMessagesToListenFor();
    virtual void HandleMessages(const MessageList& messages);
    /// Each phase routine returns the messages to send; the base ones finish at once.
    virtual MessageList OnEnter();
    virtual MessageList OnUpdate();
    virtual MessageList OnExit();

    /// Runs at most one phase routine and moves on when it set its finished flag.
    MessageList Update();

    bool CheckState(States state) const { return mState == state; }
    void SetState(States state) { mState = state; }

    bool CheckEndOnEnter() const { return mIsFinishedOnEnter; }
    bool CheckEndUpdate() const { return mIsFinishedUpdating; }
    bool CheckEndOnExit() const { return mIsFinishedOnExit; }
    void ExitOnEnter();
    void ExitOnUpdate();
    void ExitOnExit();

    Logger mLog{false, "StateObject"};
    States mState = States::ENTER;
    bool mIsFinishedOnEnter = false;
    bool mIsFinishedUpdating = false;
    bool mIsFinishedOnExit = false;
    std::set<MessageTypes> mMessagesToListenFor;

protected:
    void SetEndForOnEnter() { mIsFinishedOnEnter = true; }
    void SetEndForOnUpdate() { mIsFinishedUpdating = true; }
    void SetEndForOnExit() { mIsFinishedOnExit = true; }
};
