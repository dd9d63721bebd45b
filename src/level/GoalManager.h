#pragma once

#include "engine/Lifetime.h"
#include "level/GoalHueristic.h"
#include "level/GoalsData.h"

#include <memory>
#include <string>

namespace OrbitUI {
class GoalEffects;
class GoalsContainer;
} // namespace OrbitUI

/// Makes each level's goals, forwards the presentation's count-downs to them and answers whether
/// they are all met. The level manager passes itself as the level source.
class GoalManager {
public:
    /// Keeps the container (it may be null: then there is nothing to show or count), makes the
    /// heuristic with the match-any goal and the completion effect.
    GoalManager(OrbitUI::GoalsContainer* goals, const GoalLevelSource* lm);
    ~GoalManager();
    GoalManager(const GoalManager&) = delete;
    GoalManager& operator=(const GoalManager&) = delete;

    /// The level's goals, replacing those of the previous level.
    void CreateGoals(int level);
    bool IsGoalsCompleted() const;
    /// The goals the current level was given, as generated (before anything counted down).
    const GoalsData& GeneratedGoals() const { return mGenerated; }
    /// How many times goals have been made: a new count means a new level, or a new attempt.
    int GeneratedCount() const { return mGeneratedCount; }
    /// The shown counter of the goal found for id (see GoalsContainer::Find).
    void Update(const std::string& id, int amount, bool isIncrementalChange);
    /// The hidden counter of the goal found for id.
    void UpdateBackendGoalTarget(const std::string& id, int amount, bool isIncremental);

    OrbitUI::GoalsContainer* goalContainer = nullptr;
    std::unique_ptr<GoalHueristic> goalHueristic;
    std::unique_ptr<OrbitUI::GoalEffects> goalEffect;

private:
    /// The container unless the scene has destroyed it.
    OrbitUI::GoalsContainer* Container() const;

    const GoalLevelSource* mLevelSource = nullptr;
    engine::LifetimeWatch mContainerWatch;
    GoalsData mGenerated;
    int mGeneratedCount = 0;
};
