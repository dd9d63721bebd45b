/*
 * Owns the list of goal views and rebuilds it for each set of sprites and requirements. The goals
 * vector runs parallel to mGoalWatches: AddGoal and ClearGoals change both together, and IsAlive
 * uses the shared index to tell whether an entry may be dereferenced. Code that alters goals
 * directly would break that pairing.
 */
#include "presentation/GoalsContainer.h"

#include "engine/DebugLog.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "presentation/Goal.h"
#include "presentation/GoalLevelSource.h"
#include "ui/SmoothHorizontalLayout.h"

namespace OrbitUI {

// Destroyed entries are passed over for the fallback too. With a destroyed "red" followed by live
// "blue" and "green", asking for "pink" gives "blue" on a normal level and nullptr on a boss
// level.
Goal* GoalsContainer::Find(const std::string& goalId) const {
    Goal* first = nullptr;
    for (std::size_t i = 0; i < goals.size(); ++i) {
        if (!IsAlive(i)) {
            continue;
        }
        if (goals[i]->id == goalId) {
            return goals[i];
        }
        if (!first) {
            first = goals[i];
        }
    }
    // A piece whose colour has no goal of its own still counts towards the level's first goal,
    // except on a boss level, where only the caged pieces count.
    if (levelManager && levelManager->IsBossLevel()) {
        return nullptr;
    }
    return first;
}

Goal* GoalsContainer::CreateGoal(const std::string& name, SpritePtr type, int count) {
    engine::SceneObject* parent = layout ? &layout->GetObject() : &GetObject();
    engine::SceneObject* copy = GetScene().Instantiate(goalTemplate, parent);
    Goal* goal = copy ? copy->GetComponent<Goal>() : nullptr;
    if (!goal) {
        engine::DebugLog::LogError("GoalsContainer: the goal template makes no Goal");
        if (copy) {
            // Removes the unusable copy so that it does not stay behind under the layout.
            copy->DestroyImmediate();
        }
        return nullptr;
    }
    copy->SetActive(true);
    goal->SetID(name);
    // An absolute change, so both counters start at count whatever the template held.
    goal->Add(count, false);
    goal->SetSprite(std::move(type));
    return goal;
}

void GoalsContainer::ConvertSpritesToGoal(const std::vector<SpritePtr>& goalSprites,
                                          const std::vector<int>& goalsRequirement) {
    // The order matters: DestroyGoals walks the list that ClearGoals empties.
    DestroyGoals();
    ClearGoals();
    if (layout) {
        layout->Clear();
    }
    // Surplus entries on either side are dropped: 3 sprites with 2 requirements make 2 goals and a
    // warning.
    const std::size_t count = std::min(goalSprites.size(), goalsRequirement.size());
    if (goalSprites.size() != goalsRequirement.size()) {
        engine::DebugLog::LogWarning("GoalsContainer: " + std::to_string(goalSprites.size()) +
                                     " goal sprites for " +
                                     std::to_string(goalsRequirement.size()) + " targets");
    }
    for (std::size_t i = 0; i < count; ++i) {
        const SpritePtr& sprite = goalSprites[i];
        Goal* goal = CreateGoal(sprite ? sprite->name : std::string(), sprite, goalsRequirement[i]);
        if (!goal) {
            continue;
        }
        AddGoal(goal);
        if (layout) {
            layout->Add(goal->GetRectTransform());
        }
    }
    ResizeLayout();
}

void GoalsContainer::ResizeLayout() {
    if (layout) {
        layout->Resize();
    }
}

void GoalsContainer::DestroyGoals() {
    for (std::size_t i = 0; i < goals.size(); ++i) {
        if (IsAlive(i)) {
            goals[i]->GetObject().DestroyImmediate();
        }
    }
}

bool GoalsContainer::AreGoalsCompleted() const {
    for (std::size_t i = 0; i < goals.size(); ++i) {
        // A goal whose object is gone counts as met, so it cannot hold up the end of the level.
        if (IsAlive(i) && goals[i]->targetBackendCount > 0) {
            return false;
        }
    }
    return true;
}

void GoalsContainer::AddGoal(Goal* goal) {
    if (goal) {
        goals.push_back(goal);
        mGoalWatches.push_back(goal->Watch());
    }
}

void GoalsContainer::ClearGoals() {
    goals.clear();
    mGoalWatches.clear();
}

bool GoalsContainer::IsAlive(std::size_t index) const {
    return index < goals.size() && index < mGoalWatches.size() && mGoalWatches[index].Alive();
}

} // namespace OrbitUI
