#pragma once

#include "core/StateObject.h"

#include <string>

/// The user-experience manager's states other than the normal one: no messages, no phase ever
/// finished, every hook traced under the class name.
class UserExperienceLoggingState : public StateObject {
public:
    void Initialize() override;
    MessageList OnEnter() override;
    MessageList OnUpdate() override;
    MessageList OnExit() override;

protected:
    explicit UserExperienceLoggingState(std::string class_name);

private:
    std::string mClassName;
};

class UserExperienceManagerPaused : public UserExperienceLoggingState {
public:
    UserExperienceManagerPaused() : UserExperienceLoggingState("UserExperienceManagerPaused") {}
};

class UserExperienceManagerTouching : public UserExperienceLoggingState {
public:
    UserExperienceManagerTouching() : UserExperienceLoggingState("UserExperienceManagerTouching") {}
};
