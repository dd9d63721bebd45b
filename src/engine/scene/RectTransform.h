#pragma once

#include "engine/Screen.h"
#include "engine/scene/Transform.h"

#include <array>

namespace engine {

enum class RectAxis { HORIZONTAL = 0, VERTICAL = 1 };
enum class RectEdge { LEFT = 0, RIGHT = 1, TOP = 2, BOTTOM = 3 };

/// A transform that is also a rectangle placed inside its parent's rectangle.
///
/// Anchors (0..1 of the parent rectangle) fix a reference box in the parent; the rectangle's size
/// is that box's size plus SizeDelta, and its pivot (0..1 of its own rectangle) sits at the
/// anchors' reference point plus AnchoredPosition. When the parent has no rectangle the parent
/// rectangle is a point at the parent's origin. The local position follows from these, so a
/// parent that changes size moves and stretches its children along their anchors.
class RectTransform : public Transform {
public:
    explicit RectTransform(SceneObject& owner) : Transform(owner) { mIsRect = true; }
    bool IsRect() const override { return true; }

    Vector2 AnchorMin() const { return mAnchorMin; }
    void SetAnchorMin(Vector2 v) { Assign(mAnchorMin, v); }
    Vector2 AnchorMax() const { return mAnchorMax; }
    void SetAnchorMax(Vector2 v) { Assign(mAnchorMax, v); }
    /// Both anchors at once.
    void SetAnchors(Vector2 min, Vector2 max) {
        if (Same(mAnchorMin, min) && Same(mAnchorMax, max)) {
            return;
        }
        mAnchorMin = min;
        mAnchorMax = max;
        Changed();
    }
    Vector2 Pivot() const { return mPivot; }
    void SetPivot(Vector2 v) { Assign(mPivot, v); }
    Vector2 AnchoredPosition() const { return mAnchoredPosition; }
    void SetAnchoredPosition(Vector2 v) { Assign(mAnchoredPosition, v); }
    Vector3 AnchoredPosition3D() const { return {mAnchoredPosition.x, mAnchoredPosition.y, mZ}; }
    void SetAnchoredPosition3D(Vector3 v) {
        if (Same(mAnchoredPosition, v.XY()) && Same(mZ, v.z)) {
            return;
        }
        mAnchoredPosition = v.XY();
        mZ = v.z;
        Changed();
    }
    Vector2 SizeDelta() const { return mSizeDelta; }
    void SetSizeDelta(Vector2 v) { Assign(mSizeDelta, v); }

    /// Lower-left corner relative to the pivot, and size, in local units; kept until this
    /// transform or one above it changes.
    Rect GetRect() const { return mRectStale ? WorkOutRect() : mRectCache; }
    Vector2 Size() const;
    /// Lower-left corner relative to the lower-left anchor, upper-right corner relative to the
    /// upper-right anchor.
    Vector2 OffsetMin() const;
    void SetOffsetMin(Vector2 v);
    Vector2 OffsetMax() const;
    void SetOffsetMax(Vector2 v);

    /// Gives the rectangle this size along one axis without moving the anchors or the pivot.
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);
    /// Pins the rectangle to one edge of its parent: both anchors on that edge, `inset` from it,
    /// `size` across; the other axis is untouched.
    void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);

    /// The rectangle of the parent in the parent's local units (zero when it has none).
    Rect ParentRect() const;

    Vector3 LocalPosition() const override;
    void SetLocalPosition(Vector3 position) override;

    /// Corners in local space: lower-left, upper-left, upper-right, lower-right (z = 0).
    std::array<Vector3, 4> LocalCorners() const {
        const Rect r = GetRect();
        const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
        return {Vector3{x0, y0, 0}, Vector3{x0, y1, 0}, Vector3{x1, y1, 0}, Vector3{x1, y0, 0}};
    }
    /// The same corners in world space.
    std::array<Vector3, 4> WorldCorners() const {
        const Matrix4x4& world = WorldMatrix();
        std::array<Vector3, 4> corners = LocalCorners();
        for (Vector3& c : corners) {
            c = world.MultiplyPoint3x4(c);
        }
        return corners;
    }

private:
    friend class SceneObject;
    using Transform::CopyLocalFrom;
    Rect WorkOutRect() const;

    Vector2 mAnchorMin{0.5f, 0.5f};
    Vector2 mAnchorMax{0.5f, 0.5f};
    Vector2 mPivot{0.5f, 0.5f};
    Vector2 mAnchoredPosition;
    float mZ = 0;
    Vector2 mSizeDelta{100, 100};
};

} // namespace engine
