#pragma once

#include "engine/Math.h"
#include "engine/Registration.h"
#include "engine/scene/Component.h"

#include <vector>

namespace engine {

class Camera;

/// An area of a world object (a sprite, the prize wheel) that the pointer can hit through the
/// cameras that show it, so pointer handlers on that object receive events like UI does. The
/// shape lies in the object's local x-y plane. World hits lie below every canvas a camera draws.
class PointerCollider : public Component {
public:
    enum class Shape { BOX = 0, CIRCLE = 1, MAX_SHAPE = 2 };

    PointerCollider();
    ~PointerCollider() override;
    static const std::vector<PointerCollider*>& All() {
        return Registration<PointerCollider>::All();
    }

    Shape GetShape() const { return mShape; }
    void SetShape(Shape shape) { mShape = shape; }
    /// Centre of the shape in local units.
    Vector2 Offset() const { return mOffset; }
    void SetOffset(Vector2 offset) { mOffset = offset; }
    /// Box size in local units.
    Vector2 Size() const { return mSize; }
    void SetSize(Vector2 size) { mSize = size; }
    /// Circle radius in local units.
    float Radius() const { return mRadius; }
    void SetRadius(float radius) { mRadius = radius; }

    /// True when the shape contains a point of the object's local space (edges included).
    bool ContainsLocal(Vector2 local) const;
    /// True when the screen point falls on the shape as the camera shows it.
    bool Raycast(const Camera& camera, Vector2 screenPoint) const;

private:
    Registration<PointerCollider> mRegistration{this};

    Shape mShape = Shape::BOX;
    Vector2 mOffset;
    Vector2 mSize{1, 1};
    float mRadius = 0.5f;
};

} // namespace engine
