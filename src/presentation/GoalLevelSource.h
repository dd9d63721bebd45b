#pragma once

#include "engine/render/Sprite.h"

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
