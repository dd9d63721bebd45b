#pragma once

#include "core/LoggingState.h"
#include "core/StateObject.h"

/// The NPC manager's update states other than the basic one. None listens, sends or finishes a
/// phase; the logging ones trace their hooks under their own class name.
class NPCManagerStateEnemyUpdate : public LoggingState {
public:
    NPCManagerStateEnemyUpdate() : LoggingState("NPCManagerStateEnemyUpdate") {}
};

class NPCManagerStateEnvironmentUpdate : public LoggingState {
public:
    NPCManagerStateEnvironmentUpdate() : LoggingState("NPCManagerStateEnvironmentUpdate") {}
};

class NPCManagerStateGridTypeUpdate : public LoggingState {
public:
    NPCManagerStateGridTypeUpdate() : LoggingState("NPCManagerStateGridTypeUpdate") {}
};

/// Plain pass-through state.
class NPCManagerStateGridMoveUpdate : public StateObject {};
