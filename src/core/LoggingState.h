#pragma once

#include "core/StateObject.h"

#include <string>

/// A state that listens for nothing, sends nothing, never finishes a phase and traces every hook
/// under its class name: what the managers' placeholder states do.
class LoggingState : public StateObject {
public:
    void Initialize() override;
    MessageList OnEnter() override;
    MessageList OnUpdate() override;
    MessageList OnExit() override;

protected:
    explicit LoggingState(std::string class_name);

private:
    std::string mClassName;
};
