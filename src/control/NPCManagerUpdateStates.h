#pragma once

#include "core/StateObject.h"

#include <string>

/// The NPC manager's update states other than the basic one. None listens, sends or finishes a
/// phase; the logging ones trace their hooks under their own class name.
class NPCManagerLoggingState : public StateObject {
public:
    void Initialize() override;
    MessageList OnEnter() override;
    MessageList OnUpdate() override;
    MessageList OnExit() override;

protected:
    explicit NPCManagerLoggingState(std::string class_name);

private:
    std::string mClassName;
};

class NPCManagerStateEnemyUpdate : public NPCManagerLoggingState {
public:
    NPCManagerStateEnemyUpdate() : NPCManagerLoggingState("NPCManagerStateEnemyUpdate") {}
};

class NPCManagerStateEnvironmentUpdate : public NPCManagerLoggingState {
public:
    NPCManagerStateEnvironmentUpdate()
        : NPCManagerLoggingState("NPCManagerStateEnvironmentUpdate") {}
};

class NPCManagerStateGridTypeUpdate : public NPCManagerLoggingState {
public:
    NPCManagerStateGridTypeUpdate() : NPCManagerLoggingState("NPCManagerStateGridTypeUpdate") {}
};

/// Plain pass-through state.
class NPCManagerStateGridMoveUpdate : public StateObject {};
