/*
 * Drives the space backdrop: fitting turns the screen area into world positions for the marker
 * transforms, and an update draws a random target between those markers for the ship and a new
 * planet. The new planet is created at the start marker and slides to the target, while the
 * current one leaves towards the end marker and is destroyed there. When the arrival ends,
 * newPlanet becomes currentPlanet, ready to leave on a later update.
 */
#include "background/BackgroundScene.h"

#include "engine/DebugLog.h"
#include "engine/Random.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/SpriteRenderer.h"
#include "stage/CameraWrapper.h"
#include "stage/GameHost.h"
#include "stage/OrbitConstants.h"
#include "ui/UIUtils.h"

#include <string>

namespace OrbitUI {

namespace {

constexpr int PLANET_LAYER = 9;
constexpr int PLANET_SORTING_ORDER = 3;

float ShipSpeed() {
    return OrbitConstants::Tuning().BG_SHIP_SPEED;
}

float PlanetSpeed() {
    return OrbitConstants::Tuning().BG_PLANET_SPEED;
}

} // namespace

void BackgroundScene::UpdateScene() {
    engine::DebugLog::LogError("BackgroundScene: UpdateScene needs a kind of background scene");
}

void BackgroundScene::FitToScreen() {
    engine::DebugLog::LogError("BackgroundScene: FitToScreen needs a kind of background scene");
}

void SpaceBackgroundScene::FitToScreen() {
    if (!bounds || !mapMinX) {
        return;
    }
    bounds->UpdateScreenSpaceRect();
    const engine::Rect rect = bounds->screenSpaceRect;
    // A screen rect has no depth, so the mapMinX marker supplies it.
    const float z = mapMinX->Position().z;
    engine::Vector3 botLeft{rect.x, rect.y, z};
    engine::Vector3 topRight{rect.x + rect.width, rect.y + rect.height, z};
    engine::Canvas* canvas = UIUtils::MainCanvas();
    if (canvas && canvas->GetRenderMode() != engine::RenderMode::SCREEN_SPACE_OVERLAY &&
        bounds->rectTransform) {
        // Unless the canvas is an overlay, the corners of its rect already are world positions, so
        // no camera conversion is needed; indices 0 and 2 are opposite corners.
        const auto corners = bounds->rectTransform->WorldCorners();
        botLeft = corners[0];
        topRight = corners[2];
    } else if (engine::Camera* camera = CameraWrapper::Main()) {
        // This branch also serves a missing canvas or rectTransform. With no main camera the
        // screen values go on unconverted.
        botLeft = camera->ScreenToWorldPoint(botLeft);
        topRight = camera->ScreenToWorldPoint(topRight);
    }
    SetSceneBounds(botLeft, topRight);
}

void SpaceBackgroundScene::SetSceneBounds(engine::Vector3 botLeft, engine::Vector3 topRight) {
    // Both minimum markers sit on the same corner; UpdateScene reads x from one and y from the
    // other.
    for (engine::Transform* t : {mapMinX, mapMinY}) {
        if (t) {
            t->SetPosition(botLeft);
        }
    }
    for (engine::Transform* t : {mapMaxX, mapMaxY}) {
        if (t) {
            t->SetPosition(topRight);
        }
    }
    // Halfway up the area: a top of 10 and a bottom of -4 give 10 - 14 * 0.5 = 3.
    const float middle = topRight.y - (topRight.y - botLeft.y) * 0.5f;
    if (planetStart) {
        planetStart->SetPosition({200.0f, middle, topRight.z});
    }
    if (planetEnd) {
        planetEnd->SetPosition({-200.0f, middle, topRight.z});
    }
}

void SpaceBackgroundScene::UpdateScene() {
    if (!mapMinX || !mapMaxX || !mapMinY || !mapMaxY) {
        return;
    }
    // Ship and planet share this one target, whose depth is that of mapMinX.
    const engine::Vector3 target{
        engine::Random::Range(mapMinX->Position().x, mapMaxX->Position().x),
        engine::Random::Range(mapMinY->Position().y, mapMaxY->Position().y), mapMinX->Position().z};
    // SpawnPlanet sets newPlanet, which MovePlanets then reads, so it has to run first.
    SpawnPlanet();
    MoveShip(target);
    MovePlanets(target);
}

void SpaceBackgroundScene::SpawnPlanet() {
    if (planets.empty() || !planetStart || !mapMinX) {
        // Nothing to show without a planet sprite.
        newPlanet = nullptr;
        return;
    }
    const int level = GameHost::Instance ? GameHost::Instance->GetLevel() : 0;
    const int count = static_cast<int>(planets.size());
    // Wraps the level into the sprite list and keeps a negative one in range: with 4 sprites,
    // level 9 gives 1 and level -1 gives (-1 + 4) % 4 = 3.
    const int index = ((level % count) + count) % count;
    const float scale = static_cast<float>(engine::Random::Range(planetSize.x, planetSize.y - 1));
    const engine::Vector3 start = planetStart->Position();
    newPlanet = GeneratePlanet(index, {start.x, start.y, mapMinX->Position().z},
                               engine::Quaternion::Identity(), engine::Vector3::One() * scale);
}

void SpaceBackgroundScene::MoveShip(engine::Vector3 target) {
    if (!ship) {
        return;
    }
    engine::PathOptions options;
    options.type = engine::PathType::LINEAR;
    options.mode = engine::PathMode::SIDE_SCROLLER_2D;
    options.resolution = 2;
    options.lookAt = true;
    options.lookAhead = 1.0f;
    options.forward = {0.0f, 0.0f, 1.0f};
    options.up = {0.0f, 1.0f, 0.0f};
    // The path ends in a short diagonal stretch: for a target of (5, 3, 0) the ship first heads
    // for (4, 2, -1).
    engine::TransformTweens::Path(*ship, {target - engine::Vector3::One(), target}, ShipSpeed(),
                                  options);
}

void SpaceBackgroundScene::MovePlanets(engine::Vector3 newPlanetTarget) {
    if (currentPlanet && planetEnd) {
        // The planet that leaves is the one destroyed, even if another became current meanwhile.
        engine::SceneObject* leaving = currentPlanet;
        engine::LifetimeWatch leavingWatch = leaving->Watch();
        // The tween can finish after this scene or the planet is gone, so the callback tests both
        // watches before it touches either pointer.
        engine::LifetimeWatch watch = GetObject().Watch();
        engine::TransformTweens::MoveX(leaving->GetTransform(), planetEnd->Position().x,
                                       PlanetSpeed())
            .OnComplete([this, watch, leaving, leavingWatch] {
                if (watch.Alive() && leavingWatch.Alive()) {
                    Destroy(leaving);
                }
            });
    }
    if (newPlanet) {
        engine::LifetimeWatch watch = GetObject().Watch();
        engine::TransformTweens::Move(newPlanet->GetTransform(), newPlanetTarget, PlanetSpeed())
            .OnComplete([this, watch] {
                if (watch.Alive()) {
                    UpdateCurrentPlanet();
                }
            });
    }
}

engine::SceneObject* SpaceBackgroundScene::GeneratePlanet(int index, engine::Vector3 position,
                                                          engine::Quaternion rotation,
                                                          engine::Vector3 scale) {
    if (index < 0 || index >= static_cast<int>(planets.size())) {
        return nullptr;
    }
    engine::SceneObject* planet =
        GetScene().CreateObject("Planet " + std::to_string(index), &GetObject());
    planet->SetLayer(PLANET_LAYER);
    auto* renderer = planet->AddComponent<engine::SpriteRenderer>();
    renderer->SetSprite(planets[index]);
    renderer->SetSortingOrder(PLANET_SORTING_ORDER);
    planet->GetTransform().SetPosition(position);
    planet->GetTransform().SetRotation(rotation);
    planet->GetTransform().SetLocalScale(scale);
    return planet;
}

void SpaceBackgroundScene::UpdateCurrentPlanet() {
    currentPlanet = newPlanet;
}

void SpaceBackgroundScene::Destroy(engine::SceneObject* obj) {
    if (obj) {
        // Clears the pointer before the object goes, so no later update moves a destroyed planet;
        // a different current planet is kept.
        if (obj == currentPlanet) {
            currentPlanet = nullptr;
        }
        obj->DestroyImmediate();
    }
}

} // namespace OrbitUI
