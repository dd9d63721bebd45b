#pragma once

#include "core/Manager.h"

#include <cstdint>

enum class RefereeManagerStates : int32_t { IDLE = 0, MAX_REFEREE_MANAGER_STATES = 1 };

/// Manager slot 4, updated last each frame. The level rules are applied by the level flow, so
/// the referee only idles.
class RefereeManager : public Manager {
public:
    RefereeManager();
};
