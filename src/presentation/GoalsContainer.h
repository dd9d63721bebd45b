#pragma once

#include "engine/Lifetime.h"
#include "engine/scene/Prefab.h"
#include "ui/OrbitUIElement.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Image;
}

class GoalLevelSource;

namespace OrbitUI {

class Goal;
class SmoothHorizontalLayout;

/// The goals row: makes the goal views from the template, finds them by id, destroys them and
/// answers whether every goal is met.
class GoalsContainer : public OrbitUIElement {
public:
    using SpritePtr = std::shared_ptr<engine::Sprite>;

    /// In creation order. An entry whose object was destroyed behind the container's back is
    /// skipped by every operation here; IsAlive tells.
    std::vector<Goal*> goals;
    /// Copies carry a Goal (see BuildGoalTemplate).
    engine::Prefab goalTemplate;
    /// Arranges the goal views side by side; they are made under its object.
    SmoothHorizontalLayout* layout = nullptr;
    engine::Image* bgImage = nullptr;
    /// How fast a goal icon homes in on the large ship at the end of a level, in world units
    /// per second, and how close it must come to be picked up. The scene sets them to suit the
    /// size of its canvas.
    float goalFlightSpeed = 45.0f;
    float goalPickupDistance = 50.0f;
    /// Tells boss levels apart for Find; set by the goal manager. None: a normal level.
    const GoalLevelSource* levelManager = nullptr;

    /// The first goal with exactly that id. Otherwise, on a normal level the first goal; on a
    /// boss level or with no goals, nullptr.
    Goal* Find(const std::string& goalId) const;
    /// A copy of the template under the layout, active, with id = name, both counters = count
    /// and the sprite; nullptr (logged) when the template makes no Goal.
    Goal* CreateGoal(const std::string& name, SpritePtr type, int count);
    /// Destroys the current goals and makes one per sprite, named after it, with the matching
    /// requirement, in order; then lays the row out again.
    void ConvertSpritesToGoal(const std::vector<SpritePtr>& goalSprites,
                              const std::vector<int>& goalsRequirement);
    void ResizeLayout();
    /// Destroys at once every goal of the list that still exists (the list keeps its entries).
    void DestroyGoals();
    /// No goal has a hidden counter above 0; true for an empty list.
    bool AreGoalsCompleted() const;
    /// Appends a goal made elsewhere, watched like the container's own.
    void AddGoal(Goal* goal);
    /// Empties the list without destroying anything.
    void ClearGoals();
    /// Whether goals[index] still exists.
    bool IsAlive(std::size_t index) const;

private:
    std::vector<engine::LifetimeWatch> mGoalWatches;
};

} // namespace OrbitUI
