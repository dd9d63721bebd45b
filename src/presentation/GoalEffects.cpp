/*
 * Clears the goals row when a level is won. PlayGoalEffect either sends the live goal icons on
 * homing flights into the large ship, or, when the planet, a ship or a path marker is missing,
 * sparkles once and destroys them on the spot. The container, the scene and the ships may vanish
 * between frames, so their raw pointers are paired with watches taken in the constructor and
 * tested through Alive. isShipAnimating makes overlapping runs take turns, so a run that ends
 * while the effect still exists has to drop it.
 */
#include "presentation/GoalEffects.h"

#include "audio/AudioManager.h"
#include "background/BackgroundScene.h"
#include "engine/DebugLog.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "presentation/GameEffects.h"
#include "presentation/Goal.h"
#include "presentation/GoalsContainer.h"
#include "presentation/OrbitParticleSystem.h"
#include "stage/GameUI.h"
#include "stage/OrbitRefs.h"
#include "ui/SmoothHorizontalLayout.h"

#include <exception>
#include <memory>
#include <vector>

namespace OrbitUI {

namespace {

// A null transform gets a default watch; Alive tests the pointer first, so that watch is not
// consulted.
engine::LifetimeWatch WatchOf(const engine::Transform* t) {
    return t ? t->GetObject().Watch() : engine::LifetimeWatch();
}

bool Alive(const void* p, const engine::LifetimeWatch& watch) {
    return p && watch.Alive();
}

/// The ships turn to fly nose first: their art points left.
engine::PathOptions ShipPath() {
    engine::PathOptions options;
    options.type = engine::PathType::CATMULL_ROM;
    options.mode = engine::PathMode::FULL_3D;
    options.resolution = 10;
    options.lookAt = true;
    options.lookAhead = 0.0f;
    options.forward = engine::Vector3{-1, 0, 0};
    options.up = engine::Vector3::Up();
    return options;
}

} // namespace

GoalEffects::GoalEffects(GoalsContainer* goals) : goalContainer(goals) {
    if (goalContainer) {
        mContainerWatch = goalContainer->Watch();
    }
    // Without a UI reference, or with a background that is not a SpaceBackgroundScene, both ships
    // stay null and PlayGoalEffect takes the sparkle branch.
    if (OrbitRefs::ui) {
        scene = OrbitRefs::ui->backgroundScene;
    }
    effects = OrbitRefs::effects;
    if (scene) {
        mSceneWatch = scene->Watch();
        if (auto* space = dynamic_cast<SpaceBackgroundScene*>(scene)) {
            ship = space->ship;
            extraLargeShip = space->extraLargeShip;
        }
    }
    mShipWatch = WatchOf(ship);
    mLargeShipWatch = WatchOf(extraLargeShip);
    if (ship) {
        shipStartRot = ship->LocalRotation();
        shipStartPos = ship->Position();
        shipStartScale = ship->LocalScale();
    }
    if (extraLargeShip) {
        extraLargeShipStartPosition = extraLargeShip->Position();
    }
    psStartScale = engine::Vector3::One();
}

GoalEffects::~GoalEffects() = default;

engine::Routine GoalEffects::PlayGoalEffect() {
    // This copy lives in the routine's own frame, so it can still be asked after the effect object
    // is gone. No member may be touched after a suspension until it has been checked.
    const engine::LifetimeWatch self = mLifetime.Watch();
    // The flag is tested again after each frame because another waiting routine may have resumed
    // first and claimed the ships.
    while (isShipAnimating) {
        co_await engine::NextFrame{};
        if (!self.Alive()) {
            co_return;
        }
    }
    isShipAnimating = true;
    if (AudioManager::Instance) {
        AudioManager::Instance->PlayEffect("rocketGoalPickup");
    }

    // Looked up only after the wait, since the scene or its planet may have changed in the
    // meantime.
    auto* space = Alive(scene, mSceneWatch) ? dynamic_cast<SpaceBackgroundScene*>(scene) : nullptr;
    engine::SceneObject* planet = space ? space->currentPlanet : nullptr;
    const bool canFly = planet && Alive(ship, mShipWatch) &&
                        Alive(extraLargeShip, mLargeShipWatch) && space->planetStart &&
                        space->planetEnd && space->goalPickupStart && space->goalPickupEnd;
    GoalsContainer* container = Alive(goalContainer, mContainerWatch) ? goalContainer : nullptr;
    if (!canFly) {
        // Must be dropped before leaving, or the next call would wait in the loop above for good.
        isShipAnimating = false;
        if (container) {
            const engine::Transform& row =
                container->layout ? container->layout->GetTransform() : container->GetTransform();
            ShowSparkles(row.Position());
        }
        AnimateGoalsAndDestroy();
        co_return;
    }

    shipStartPos = planet->GetTransform().Position();
    extraLargeShip->GetObject().SetActive(true);
    engine::Sequence s = engine::Tweens::NewSequence();
    engine::Tween exit = engine::TransformTweens::Path(
        *ship, {ship->Position(), space->planetEnd->Position()}, SHIP_EXIT_DURATION, ShipPath());
    // The completion callback captures copies rather than this, so it stays valid if the effect
    // object goes before the pass ends. It puts the ship back at the pickup start for the next
    // run.
    engine::Transform* largeShip = extraLargeShip;
    const engine::LifetimeWatch largeShipAlive = mLargeShipWatch;
    const engine::Vector3 pickupStart = space->goalPickupStart->Position();
    engine::Tween pickup = engine::TransformTweens::Move(
                               *largeShip, space->goalPickupEnd->Position(), PICKUP_PASS_DURATION)
                               .OnComplete([largeShip, largeShipAlive, pickupStart] {
                                   if (largeShipAlive.Alive()) {
                                       largeShip->SetPosition(pickupStart);
                                   }
                               });

    if (container) {
        for (std::size_t i = 0; i < container->goals.size(); ++i) {
            if (!container->IsAlive(i)) {
                continue;
            }
            Goal* goal = container->goals[i];
            // The row lets go of the icon before the flight starts moving it.
            if (container->layout) {
                container->layout->Remove(goal->GetRectTransform());
            }
            FlyToShip(*goal, container->goalFlightSpeed, container->goalPickupDistance);
        }
        // Only the list is emptied; from here on each flight is responsible for destroying its own
        // goal.
        container->ClearGoals();
        container->ResizeLayout();
    }

    // Both points are read before the wait, because the planet and the markers may be gone after
    // it.
    const std::vector<engine::Vector3> returnPath = {space->planetStart->Position(),
                                                     planet->GetTransform().Position()};
    s.Insert(0, exit);
    s.Insert(0, pickup);
    // Both tweens start at 0, so the wait lasts as long as the longer one: 1.0 s for the pickup
    // pass against 0.5 s for the exit. The goal flights are not part of the sequence and are not
    // waited for.
    co_await s.WaitForCompletion();
    if (!self.Alive()) {
        co_return;
    }

    if (Alive(ship, mShipWatch)) {
        ship->SetPosition(returnPath.front());
        engine::TransformTweens::Path(*ship, returnPath, SHIP_EXIT_DURATION, ShipPath());
    }
    if (Alive(extraLargeShip, mLargeShipWatch)) {
        // A goal still in flight keeps homing on the inactive ship, since its callback tests only
        // that the ship exists.
        extraLargeShip->GetObject().SetActive(false);
    }
    isShipAnimating = false;
    hasLevelSuccessPlayed = false;
}

// The speed is in world units per second, so the flight time depends on the distance. With the
// container's defaults of 45 and 50, an icon 140 units from a ship standing still has 90 units to
// cover and is picked up after about 2 s.
void GoalEffects::FlyToShip(Goal& goal, float speed, float pickupDistance) {
    engine::Transform& transform = goal.GetTransform();
    engine::Transform* target = extraLargeShip;
    const engine::LifetimeWatch targetAlive = mLargeShipWatch;
    const engine::LifetimeWatch goalAlive = goal.Watch();
    engine::SceneObject* goalObject = &goal.GetObject();
    engine::Tween flight =
        engine::TransformTweens::Move(transform, target->Position(), speed).SetSpeedBased();
    // The flight re-aims itself on every update, so it needs its own handle; a weak one, so
    // the callback does not keep the tween alive.
    std::weak_ptr<engine::TweenCore> self = flight.Core();
    flight.OnUpdate([self, target, targetAlive, goalAlive, goalObject, &transform, pickupDistance] {
        engine::Tween move(self.lock());
        try {
            // Comes before any other use, because target and the captured transform reference
            // dangle once their objects are destroyed.
            if (!goalAlive.Alive() || !targetAlive.Alive()) {
                move.Kill();
                return;
            }
            const engine::Vector3 shipPosition = target->Position();
            if (engine::Vector3::Distance(transform.Position(), shipPosition) < pickupDistance) {
                // The transform dies with the object, so nothing below may read it; hence the
                // return.
                goalObject->DestroyImmediate();
                move.Kill();
                return;
            }
            move.ChangeEndValue(shipPosition, true);
        } catch (const std::exception& e) {
            engine::DebugLog::LogError(std::string("Ship flyby : ") + e.what());
        }
    });
}

void GoalEffects::ShowSparkles(engine::Vector3 pos) {
    if (!effects) {
        return;
    }
    if (OrbitParticleSystem* sparkle = effects->GetParticleSystem("sparkleFlash")) {
        sparkle->Play(pos);
    }
}

void GoalEffects::AnimateGoalsAndDestroy() {
    GoalsContainer* container = Alive(goalContainer, mContainerWatch) ? goalContainer : nullptr;
    if (!container) {
        return;
    }
    // AnimateAndDestroy changes the layout and the object but not the goals list, so the indices
    // stay valid until the list is emptied below.
    for (std::size_t i = 0; i < container->goals.size(); ++i) {
        if (container->IsAlive(i)) {
            AnimateAndDestroy(container->goals[i]);
        }
    }
    container->ClearGoals();
}

void GoalEffects::AnimateAndDestroy(Goal* g) {
    if (!g) {
        return;
    }
    GoalsContainer* container = Alive(goalContainer, mContainerWatch) ? goalContainer : nullptr;
    if (container && container->layout) {
        // Has to precede the destruction, since the rect transform belongs to the goal.
        container->layout->Remove(g->GetRectTransform());
    }
    if (container) {
        container->ResizeLayout();
    }
    g->GetObject().DestroyImmediate();
}

} // namespace OrbitUI
