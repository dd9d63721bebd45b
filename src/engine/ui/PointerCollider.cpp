/*
 * Tests whether a screen point hits a box or circle in an object's local x-y plane. A point inside
 * the camera's pixel area is taken into the world at the object's depth, then into local space for
 * the shape test.
 */
#include "engine/ui/PointerCollider.h"

#include "engine/scene/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

PointerCollider::PointerCollider() = default;
PointerCollider::~PointerCollider() = default;

bool PointerCollider::ContainsLocal(Vector2 local) const {
    const Vector2 d = local - mOffset;
    if (mShape == Shape::CIRCLE) {
        // Comparing squares avoids a root: radius 5 and d = (3, 4) give 25 <= 25, a hit on the
        // edge.
        return d.SqrMagnitude() <= mRadius * mRadius;
    }
    return std::fabs(d.x) <= mSize.x * 0.5f && std::fabs(d.y) <= mSize.y * 0.5f;
}

bool PointerCollider::Raycast(const Camera& camera, Vector2 screenPoint) const {
    const Rect pixels = camera.PixelRect();
    if (screenPoint.x < pixels.x || screenPoint.y < pixels.y ||
        screenPoint.x > pixels.x + pixels.width || screenPoint.y > pixels.y + pixels.height) {
        return false;
    }
    const Transform& self = GetTransform();
    const Transform& eye = camera.GetTransform();
    // Where the pointer's ray meets the plane the object lies in.
    const float depth = Vector3::Dot(self.Position() - eye.Position(), eye.Forward());
    if (depth <= 0) {
        return false; // behind the camera
    }
    const Vector3 world = camera.ScreenToWorldPoint({screenPoint.x, screenPoint.y, depth});
    return ContainsLocal(self.InverseTransformPoint(world).XY());
}

} // namespace engine
