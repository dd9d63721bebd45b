#pragma once

#include "matching/MatchType.h"

#include <string>
#include <vector>

namespace engine {
class SceneObject;
}
namespace OrbitUI {
class Piece;
}
struct BoosterReward;
class PlayerProgressManager;
class VisualBoardManager;

/// The running level as the board's views see it: what they ask (a boss level, a won level, a
/// cage to break) and what they tell it (moves, goals, points, boosters earned). The level
/// manager answers it, so the views need no header of the level flow.
class RunningLevel {
public:
    using Cell = std::vector<int>;

    virtual ~RunningLevel() = default;

    virtual bool IsBossLevel() const = 0;
    virtual bool IsLevelWon() const = 0;
    virtual void UpdateMovesLeft(int amount, bool isIncremental) = 0;
    virtual void UpdateGoal(const std::string& id, int amount, bool isIncremental) = 0;
    virtual void UpdateGoalBackendTarget(const std::string& id, int amount, bool isIncremental) = 0;
    /// Adds a removal step's points to the score and returns them.
    virtual int AddToScore(int piecesRemoved) = 0;
    /// Null for a booster's own removal or a step of plain threes; otherwise the reward, valid
    /// until the next step's.
    virtual const BoosterReward*
    RewardBoosters(const std::vector<std::vector<OrbitUI::Piece*>>& matches,
                   const std::vector<MatchType>& matchTypes, bool isBoosterMove) = 0;
    /// Plays the score effects; null without a progress view.
    virtual PlayerProgressManager* GetPlayerProgressManager() const = 0;
    /// Takes the cage off that cell and hands it over; null when the cell has none.
    virtual engine::SceneObject* PopCage(const Cell& cell) = 0;
    /// A freed animal makes the boss throw its next cages at the next move.
    virtual void ThrowCagesAtNextMove() = 0;
    /// The view of the level's board; null before the level has one.
    virtual VisualBoardManager* BoardView() const = 0;
};
