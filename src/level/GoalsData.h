#pragma once

#include "engine/render/Sprite.h"

#include <memory>
#include <vector>

/// One level's goals as generated: entry i of both arrays describes goal i.
class GoalsData {
public:
    GoalsData() = default;
    GoalsData(std::vector<int> goalTargets,
              std::vector<std::shared_ptr<engine::Sprite>> goalSprites)
        : mGoalTargets(std::move(goalTargets)), mGoalSprites(std::move(goalSprites)) {}

    std::vector<int> mGoalTargets;
    std::vector<std::shared_ptr<engine::Sprite>> mGoalSprites;
};
