#pragma once

#include "engine/Lifetime.h"
#include "engine/Math.h"
#include "engine/routine/Routine.h"

namespace engine {
class Transform;
}

class GameEffects;

namespace OrbitUI {

class BackgroundScene;
class Goal;
class GoalsContainer;

/// The level-complete effect of the goals row: the goal icons fly into the large ship passing
/// through the background scene, or, with no planet on show, vanish in a sparkle.
class GoalEffects {
public:
    /// Reads the background scene, its ships and the effects from the scene references, and
    /// records where the ships start.
    explicit GoalEffects(GoalsContainer* goals);
    ~GoalEffects();
    GoalEffects(const GoalEffects&) = delete;
    GoalEffects& operator=(const GoalEffects&) = delete;

    static constexpr float SHIP_EXIT_DURATION = 0.5f;
    static constexpr float PICKUP_PASS_DURATION = 1.0f;

    engine::Vector3 shipStartScale;
    engine::Vector3 psStartScale;
    GoalsContainer* goalContainer = nullptr;
    engine::Quaternion shipStartRot;
    engine::Vector3 shipStartPos;
    engine::Vector3 extraLargeShipStartPosition;
    BackgroundScene* scene = nullptr;
    engine::Transform* ship = nullptr;
    engine::Transform* extraLargeShip = nullptr;
    GameEffects* effects = nullptr;
    bool isShipAnimating = false;
    bool hasLevelSuccessPlayed = false;

    /// Run to completion by the won-level flow; overlapping requests wait for each other.
    engine::Routine PlayGoalEffect();
    /// Plays "sparkleFlash" at pos.
    void ShowSparkles(engine::Vector3 pos);
    /// Removes every goal from the row and destroys it, then empties the list.
    void AnimateGoalsAndDestroy();
    void AnimateAndDestroy(Goal* g);

private:
    /// A homing flight of the goal into the large ship; the goal is destroyed on arrival.
    void FlyToShip(Goal& goal, float speed, float pickupDistance);

    /// Routines still under way end when the effect goes.
    engine::Lifetime mLifetime;
    /// The container, the ships and the scene belong to the scene and may go before this.
    engine::LifetimeWatch mContainerWatch;
    engine::LifetimeWatch mSceneWatch;
    engine::LifetimeWatch mShipWatch;
    engine::LifetimeWatch mLargeShipWatch;
};

} // namespace OrbitUI
