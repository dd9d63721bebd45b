/*
 * Derives a rectangle's size and local position from its anchors, pivot, anchored position and
 * size delta, measured against the parent's rectangle. The setters work backwards from a wanted
 * position, edge or size to those stored values, then call Changed. GetRect caches its result and
 * calls WorkOutRect when it is stale, which may in turn work out the parent's.
 */
#include "engine/scene/RectTransform.h"

#include "engine/scene/SceneObject.h"

namespace engine {

Rect RectTransform::ParentRect() const {
    SceneObject* parent = mOwner->Parent();
    RectTransform* rt = parent ? parent->GetRectTransform() : nullptr;
    return rt ? rt->GetRect() : Rect{};
}

Vector2 RectTransform::Size() const {
    Rect parent = ParentRect();
    // Anchors 0 and 1 in a parent 1080 wide with a size delta of -40 give 1040; equal anchors give
    // the size delta alone.
    return {(mAnchorMax.x - mAnchorMin.x) * parent.width + mSizeDelta.x,
            (mAnchorMax.y - mAnchorMin.y) * parent.height + mSizeDelta.y};
}

Rect RectTransform::WorkOutRect() const {
    const Vector2 size = Size();
    // The pivot is the local origin, so a width of 100 with pivot 0.5 starts at x = -50.
    mRectCache = {-mPivot.x * size.x, -mPivot.y * size.y, size.x, size.y};
    mRectStale = false;
    return mRectCache;
}

namespace {

// Where the pivot sits in the parent when the anchored position is zero.
Vector2 AnchorReference(const Rect& parent, Vector2 min, Vector2 max, Vector2 pivot) {
    // The pivot picks a point between the two anchors: in a parent from -540 to 540, anchors 0 and
    // 1 with pivot 0.5 give 0.
    return {parent.x + parent.width * (min.x + (max.x - min.x) * pivot.x),
            parent.y + parent.height * (min.y + (max.y - min.y) * pivot.y)};
}

} // namespace

Vector3 RectTransform::LocalPosition() const {
    Vector2 ref = AnchorReference(ParentRect(), mAnchorMin, mAnchorMax, mPivot);
    return {ref.x + mAnchoredPosition.x, ref.y + mAnchoredPosition.y, mZ};
}

void RectTransform::SetLocalPosition(Vector3 position) {
    // The inverse of LocalPosition: taking off the anchor reference leaves the anchored position.
    Vector2 ref = AnchorReference(ParentRect(), mAnchorMin, mAnchorMax, mPivot);
    const Vector2 anchored{position.x - ref.x, position.y - ref.y};
    if (Same(mAnchoredPosition, anchored) && Same(mZ, position.z)) {
        return;
    }
    mAnchoredPosition = anchored;
    mZ = position.z;
    Changed();
}

Vector2 RectTransform::OffsetMin() const {
    return mAnchoredPosition - Vector2::Scale(mSizeDelta, mPivot);
}

Vector2 RectTransform::OffsetMax() const {
    return mAnchoredPosition + Vector2::Scale(mSizeDelta, Vector2::One() - mPivot);
}

void RectTransform::SetOffsetMin(Vector2 v) {
    // Moves the lower-left corner and keeps the upper-right one. With size delta 100, pivot 0.5
    // and anchored position 10, the offsets are -40 and 60; setting the minimum to -60 gives size
    // delta 120 and position 0, and the maximum stays 60.
    Vector2 offset = v - OffsetMin();
    mSizeDelta -= offset;
    mAnchoredPosition += Vector2::Scale(offset, Vector2::One() - mPivot);
    Changed();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 offset = v - OffsetMax();
    // The mirror case: the pivot's own share of the growth moves the position, so OffsetMin stays
    // put.
    mSizeDelta += offset;
    mAnchoredPosition += Vector2::Scale(offset, mPivot);
    Changed();
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    int i = static_cast<int>(axis);
    Rect parent = ParentRect();
    float parentSize = i == 0 ? parent.width : parent.height;
    // Takes off the part the anchors already stretch across, so that Size returns the wanted
    // value.
    mSizeDelta[i] = size - parentSize * (mAnchorMax[i] - mAnchorMin[i]);
    Changed();
}

void RectTransform::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
    int i = (edge == RectEdge::TOP || edge == RectEdge::BOTTOM) ? 1 : 0;
    bool farEdge = edge == RectEdge::TOP || edge == RectEdge::RIGHT;
    float anchor = farEdge ? 1.0f : 0.0f;
    mAnchorMin[i] = anchor;
    mAnchorMax[i] = anchor;
    mSizeDelta[i] = size;
    // Measured from the anchored edge to the pivot. TOP with inset 10, size 50 and pivot 0.5 gives
    // -10 - 25 = -35, which puts the upper edge 10 below the parent's.
    mAnchoredPosition[i] = farEdge ? -inset - size * (1.0f - mPivot[i]) : inset + size * mPivot[i];
    Changed();
}

} // namespace engine
