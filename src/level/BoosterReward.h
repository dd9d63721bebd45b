#pragma once

#include "engine/Math.h"
#include "presentation/BoosterType.h"

#include <vector>

/// The boosters one removal step earned, in the order earned, and where they appear.
struct BoosterReward {
    std::vector<BoosterType> boosters;
    /// One per booster; only recorded.
    std::vector<int> rarities;
    /// World position all the step's boosters fly from.
    engine::Vector3 centerIndexOfMatch;
};
