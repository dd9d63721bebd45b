#pragma once

#include "level/GoalsData.h"

#include <memory>
#include <vector>

/// What goal generation reads from the running level: whether it is a boss level, the boss data's
/// count of pieces to free, and the sprites on the visual board. The level manager answers it.
class GoalLevelSource {
public:
    using SpritePtr = std::shared_ptr<engine::Sprite>;

    virtual ~GoalLevelSource() = default;
    virtual bool IsBossLevel() const = 0;
    /// Pieces to free on the current boss level.
    virtual int GetCagedGoalCount() const = 0;
    /// The sprite each board piece shows for its current type, row 0 first, each row from
    /// column 0; an entry may be null for a cell without a piece, and is null for an animal
    /// except on a boss level.
    virtual std::vector<SpritePtr> GetBoardPieceSprites() const = 0;
    /// The sprite of the goal that counts every removed piece.
    virtual SpritePtr GetMatchAnySprite() const = 0;
};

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
