#pragma once

#include "core/Manager.h"

#include <cstdint>

/// State slots of the NPC manager; BASIC is current for the whole run.
enum class NPCManagerStates : int32_t {
    BASIC = 0,
    ENEMY_UPDATE = 1,
    ENVIRONMENT_UPDATE = 2,
    GRID_MOVE_UPDATE = 3,
    GRID_TYPE_UPDATE = 4,
    MAX_NPC_MANAGER_STATES = 5
};

/// Manager slot 1: where non-player actors would take part in the turn cycle.
class NPCManager : public Manager {
public:
    NPCManager();
};
