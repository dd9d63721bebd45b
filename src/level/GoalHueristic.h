#pragma once

#include "level/GoalsData.h"
#include "presentation/GoalLevelSource.h"

#include <memory>
#include <vector>

/// Generates each level's goal targets and picks the piece sprites they refer to. Every random
/// draw goes through the engine's global generator: all target draws first, then the sprites.
class GoalHueristic {
public:
    using SpritePtr = GoalLevelSource::SpritePtr;

    /// The tuning values are read from OrbitConstants::Tuning() at each call.
    GoalHueristic(const GoalLevelSource& levelManager, bool use_match_goal);

    GoalsData GetSimpleGoalData(int level) const;
    float GetDifficulty(int level) const;
    int GetGoalCount(int level) const;
    std::vector<SpritePtr> GetRandomSprites(int count) const;
    /// The distinct sprites on the board, in order of first appearance.
    std::vector<SpritePtr> GetPieceSprites() const;

    const GoalLevelSource& levelManager;
    bool use_match_goal;
};
