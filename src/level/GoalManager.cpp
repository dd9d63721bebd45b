/*
 * Connects goal generation to the goals container in the scene. CreateGoals stores what the
 * heuristic makes and hands it to the container, whose goals the two update methods then change by
 * id. They reach the container through Container(), which yields null once the scene has destroyed
 * it, so late calls change no goal.
 */
#include "level/GoalManager.h"

#include "engine/DebugLog.h"
#include "presentation/Goal.h"
#include "presentation/GoalEffects.h"
#include "presentation/GoalsContainer.h"

GoalManager::GoalManager(OrbitUI::GoalsContainer* goals, const GoalLevelSource* lm)
    : goalContainer(goals), mLevelSource(lm) {
    if (lm) {
        goalHueristic = std::make_unique<GoalHueristic>(*lm, true);
    }
    if (goalContainer) {
        mContainerWatch = goalContainer->Watch();
        goalContainer->levelManager = lm;
    }
    goalEffect = std::make_unique<OrbitUI::GoalEffects>(goalContainer);
}

GoalManager::~GoalManager() {
    // The container may serve another level source by now, and that link must stay.
    if (Container() && goalContainer->levelManager == mLevelSource) {
        goalContainer->levelManager = nullptr;
    }
}

void GoalManager::CreateGoals(int level) {
    if (!goalHueristic) {
        engine::DebugLog::LogError("GoalManager: no level to make goals for");
        return;
    }
    // The data and the count are kept even when there is no container to show them.
    mGenerated = goalHueristic->GetSimpleGoalData(level);
    ++mGeneratedCount;
    if (OrbitUI::GoalsContainer* container = Container()) {
        container->ConvertSpritesToGoal(mGenerated.mGoalSprites, mGenerated.mGoalTargets);
    }
}

bool GoalManager::IsGoalsCompleted() const {
    const OrbitUI::GoalsContainer* container = Container();
    // With no container there is nothing left to meet, so LevelManager sees the goals as
    // completed.
    return !container || container->AreGoalsCompleted();
}

void GoalManager::Update(const std::string& id, int amount, bool isIncrementalChange) {
    if (OrbitUI::GoalsContainer* container = Container()) {
        if (OrbitUI::Goal* goal = container->Find(id)) {
            goal->Add(amount, isIncrementalChange);
        }
    }
}

void GoalManager::UpdateBackendGoalTarget(const std::string& id, int amount, bool isIncremental) {
    if (OrbitUI::GoalsContainer* container = Container()) {
        if (OrbitUI::Goal* goal = container->Find(id)) {
            goal->AddToGoalBackendTarget(amount, isIncremental);
        }
    }
}

OrbitUI::GoalsContainer* GoalManager::Container() const {
    return goalContainer && mContainerWatch.Alive() ? goalContainer : nullptr;
}
