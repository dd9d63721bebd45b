#pragma once

#include "core/LoggingState.h"

/// The user-experience manager's states other than the normal one, each a logging placeholder.
class UserExperienceManagerPaused : public LoggingState {
public:
    UserExperienceManagerPaused() : LoggingState("UserExperienceManagerPaused") {}
};

class UserExperienceManagerTouching : public LoggingState {
public:
    UserExperienceManagerTouching() : LoggingState("UserExperienceManagerTouching") {}
};
