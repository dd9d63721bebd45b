/*
 * Converts between a transform's stored local values and world space by way of the owning object's
 * parent. World matrices are worked out lazily and cached, while world rotation is multiplied up
 * the parent chain on every call. World setters convert into the parent's space and go through the
 * local setters, which mark this subtree's caches stale when a value differs.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/SceneObject.h"

namespace engine {

Transform* Transform::Parent() const {
    SceneObject* parent = mOwner->Parent();
    return parent ? &parent->GetTransform() : nullptr;
}

Matrix4x4 Transform::LocalMatrix() const {
    return Matrix4x4::TRS(LocalPosition(), mLocalRotation, mLocalScale);
}

const Matrix4x4& Transform::WorkOutWorld() const {
    Transform* parent = Parent();
    // Asking the parent first refreshes every stale ancestor, so a current matrix never sits below
    // a stale one.
    mWorldCache = parent ? parent->WorldMatrix() * LocalMatrix() : LocalMatrix();
    mWorldStale = false;
    return mWorldCache;
}

void Transform::Changed() {
    mWorldStale = true;
    mRectStale = mRectStale || mIsRect;
    for (const auto& child : mOwner->mChildren) {
        child->mTransform->MarkSubtreeStale();
    }
}

void Transform::MarkSubtreeStale() {
    // Everything below is already stale, so the walk can stop; a rect transform must have both
    // caches stale, since either one may have been worked out again.
    if (mWorldStale && (mRectStale || !mIsRect)) {
        return;
    }
    Changed();
}

Vector3 Transform::Position() const {
    Transform* parent = Parent();
    return parent ? parent->LocalToWorldMatrix().MultiplyPoint3x4(LocalPosition())
                  : LocalPosition();
}

void Transform::SetPosition(Vector3 position) {
    Transform* parent = Parent();
    // With an unrotated parent at x = 10 and scale 2, world x = 14 is stored as local x = 2.
    SetLocalPosition(parent ? parent->WorldToLocalMatrix().MultiplyPoint3x4(position) : position);
}

Quaternion Transform::Rotation() const {
    Transform* parent = Parent();
    return parent ? parent->Rotation() * mLocalRotation : mLocalRotation;
}

void Transform::SetRotation(Quaternion rotation) {
    Transform* parent = Parent();
    SetLocalRotation(parent ? Quaternion::Inverse(parent->Rotation()) * rotation : rotation);
}

Vector3 Transform::LossyScale() const {
    // undo the world rotation; what is left of each axis is its scale
    Matrix4x4 world = LocalToWorldMatrix();
    Quaternion unrotate = Quaternion::Inverse(Rotation());
    return {(unrotate * world.MultiplyVector(Vector3::Right())).x,
            (unrotate * world.MultiplyVector(Vector3::Up())).y,
            (unrotate * world.MultiplyVector(Vector3::Forward())).z};
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    return LocalToWorldMatrix().MultiplyPoint3x4(local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    return WorldToLocalMatrix().MultiplyPoint3x4(world);
}

Vector3 Transform::InverseTransformDirection(Vector3 world) const {
    return Quaternion::Inverse(Rotation()) * world;
}

Vector3 Transform::TransformVector(Vector3 local) const {
    return LocalToWorldMatrix().MultiplyVector(local);
}

void Transform::Translate(Vector3 delta, bool worldSpace) {
    // An own-axes delta is rotated but not scaled: its length is in world units.
    SetPosition(Position() + (worldSpace ? delta : Rotation() * delta));
}

void Transform::Rotate(Vector3 eulerDegrees, bool worldSpace) {
    Quaternion q = Quaternion::Euler(eulerDegrees);
    if (worldSpace) {
        SetRotation(q * Rotation());
    } else {
        // Multiplying on the right turns about the object's own axes; this direct write bypasses
        // Assign, so Changed must follow.
        mLocalRotation = mLocalRotation * q;
        Changed();
    }
}

void Transform::CopyLocalFrom(const Transform& other) {
    mLocalRotation = other.mLocalRotation;
    mLocalScale = other.mLocalScale;
    // Position uses the virtual accessors, so an overriding transform kind handles it its own way.
    SetLocalPosition(other.LocalPosition());
}

} // namespace engine
