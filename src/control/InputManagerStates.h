#pragma once

#include "core/StateObject.h"

#include <string>

/// The input manager's states other than the basic one. They listen for nothing, send nothing,
/// never finish a phase and trace every hook under their class name.
class InputManagerLoggingState : public StateObject {
public:
    void Initialize() override;
    MessageList OnEnter() override;
    MessageList OnUpdate() override;
    MessageList OnExit() override;

protected:
    explicit InputManagerLoggingState(std::string class_name);

private:
    std::string mClassName;
};

class InputManagerStateLevelEnd : public InputManagerLoggingState {
public:
    InputManagerStateLevelEnd() : InputManagerLoggingState("InputManagerStateLevelEnd") {}
};

class InputManagerStatePaused : public InputManagerLoggingState {
public:
    InputManagerStatePaused() : InputManagerLoggingState("InputManagerStatePaused") {}
};

class InputManagerStateUntouchable : public InputManagerLoggingState {
public:
    InputManagerStateUntouchable() : InputManagerLoggingState("InputManagerStateUntouchable") {}
};
