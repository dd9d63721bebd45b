#pragma once

#include "core/StateObject.h"

/// Listens for nothing, sends nothing and never leaves ENTER.
class RefereeManagerStateIdle : public StateObject {
public:
    RefereeManagerStateIdle();

    void Initialize() override;
    MessageList OnEnter() override;
    MessageList OnUpdate() override;
    MessageList OnExit() override;
};
