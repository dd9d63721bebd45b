#pragma once

#include "engine/Math.h"
#include "engine/render/Sprite.h"
#include "ui/OrbitUIElement.h"

#include <memory>
#include <vector>

namespace engine {
class ParticleSystem;
class SceneObject;
class Transform;
} // namespace engine

namespace OrbitUI {

/// The animated backdrop behind the board. The base draws nothing of its own: a scene uses one
/// of its kinds.
class BackgroundScene : public OrbitUIElement {
public:
    /// The area the scene fills.
    OrbitUIElement* bounds = nullptr;

    /// Moves the scene on (each level start and each won level).
    virtual void UpdateScene();
    /// Places the scene's markers on the area of bounds.
    virtual void FitToScreen();
};

/// A ship that moves to a new random spot and planets that slide in and out each time the scene
/// advances.
class SpaceBackgroundScene : public BackgroundScene {
public:
    struct IntRange {
        int x = 1;
        int y = 2;
    };

    engine::Transform* mapMinX = nullptr;
    engine::Transform* mapMaxX = nullptr;
    engine::Transform* mapMinY = nullptr;
    engine::Transform* mapMaxY = nullptr;
    engine::Transform* planetStart = nullptr;
    engine::Transform* planetEnd = nullptr;
    /// Range of planet scale factors, upper bound excluded.
    IntRange planetSize;
    engine::SceneObject* currentPlanet = nullptr;
    engine::SceneObject* newPlanet = nullptr;
    engine::Transform* ship = nullptr;
    /// One per level in turn.
    std::vector<std::shared_ptr<engine::Sprite>> planets;
    /// Used by the goal pick-up effect.
    engine::Transform* extraLargeShip = nullptr;
    engine::Transform* goalPickupStart = nullptr;
    engine::Transform* goalPickupEnd = nullptr;
    engine::ParticleSystem* trailPS = nullptr;
    /// Scene dressing; nothing drives them.
    std::vector<engine::ParticleSystem*> envParticleSystems;

    void UpdateScene() override;
    void FitToScreen() override;
    void SpawnPlanet();
    void MoveShip(engine::Vector3 target);
    void MovePlanets(engine::Vector3 newPlanetTarget);
    void SetSceneBounds(engine::Vector3 botLeft, engine::Vector3 topRight);
    /// Nullptr when index is outside the planet sprites.
    engine::SceneObject* GeneratePlanet(int index, engine::Vector3 position,
                                        engine::Quaternion rotation, engine::Vector3 scale);
    void UpdateCurrentPlanet();
    void Destroy(engine::SceneObject* obj);
};

} // namespace OrbitUI
