/*
 * Moves a watched object part of the way to a point on each update, and does nothing once that
 * object is gone.
 */
#include "presentation/FollowTarget.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

void FollowTarget::SetTarget(engine::SceneObject* newTarget) {
    target = newTarget;
    mTargetWatch = newTarget ? newTarget->Watch() : engine::LifetimeWatch{};
}

engine::SceneObject* FollowTarget::Target() const {
    return target && mTargetWatch.Alive() ? target : nullptr;
}

void FollowTarget::Update(engine::Vector3 point) {
    engine::SceneObject* object = Target();
    if (!object) {
        return;
    }
    engine::Transform& t = object->GetTransform();
    const engine::Vector3 position = t.Position();
    if (position != point) {
        // With lerpPos 0.9, a gap of 100 shrinks to 10, then to 1.
        t.SetPosition(engine::Vector3::Lerp(position, point, lerpPos));
    }
}
