#pragma once

#include "engine/Lifetime.h"
#include "engine/Math.h"

namespace engine {
class SceneObject;
}

/// Pulls an object towards the pointer: each update covers the share lerpPos of the gap.
class FollowTarget {
public:
    explicit FollowTarget(float speed) : lerpPos(speed) {}

    void SetTarget(engine::SceneObject* newTarget);
    engine::SceneObject* Target() const;
    void Update(engine::Vector3 point);

    float lerpPos;

private:
    engine::SceneObject* target = nullptr;
    engine::LifetimeWatch mTargetWatch;
};
