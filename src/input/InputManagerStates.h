#pragma once

#include "core/LoggingState.h"

/// The input manager's states other than the basic one, each a logging placeholder.
class InputManagerStateLevelEnd : public LoggingState {
public:
    InputManagerStateLevelEnd() : LoggingState("InputManagerStateLevelEnd") {}
};

class InputManagerStatePaused : public LoggingState {
public:
    InputManagerStatePaused() : LoggingState("InputManagerStatePaused") {}
};

class InputManagerStateUntouchable : public LoggingState {
public:
    InputManagerStateUntouchable() : LoggingState("InputManagerStateUntouchable") {}
};
