#pragma once

#include "engine/Math.h"
#include "engine/Screen.h"

#include <cstring>

namespace engine {

class SceneObject;

/// Position, rotation and scale of a scene object relative to its parent, and the maps between
/// its local space and the world. Every scene object has exactly one (SceneObject::GetTransform).
class Transform {
public:
    explicit Transform(SceneObject& owner) : mOwner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;
    virtual ~Transform() = default;

    SceneObject& GetObject() const { return *mOwner; }
    /// The parent object's transform; nullptr for a root.
    Transform* Parent() const;
    virtual bool IsRect() const { return false; }

    // --- local ---
    virtual Vector3 LocalPosition() const { return mLocalPosition; }
    virtual void SetLocalPosition(Vector3 position) { Assign(mLocalPosition, position); }
    Quaternion LocalRotation() const { return mLocalRotation; }
    void SetLocalRotation(Quaternion rotation) { Assign(mLocalRotation, rotation); }
    Vector3 LocalEulerAngles() const { return mLocalRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
    Vector3 LocalScale() const { return mLocalScale; }
    void SetLocalScale(Vector3 scale) { Assign(mLocalScale, scale); }
    /// Parent space from local space.
    Matrix4x4 LocalMatrix() const;

    // --- world ---
    Vector3 Position() const;
    void SetPosition(Vector3 position);
    Quaternion Rotation() const;
    void SetRotation(Quaternion rotation);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    /// The world scale as well as one vector can say it (exact unless a parent is both rotated
    /// and scaled unevenly).
    Vector3 LossyScale() const;
    /// Kept until this transform or one above it changes: a steady object costs nothing to draw
    /// again, and a moving one is worked out once however many descendants ask.
    Matrix4x4 LocalToWorldMatrix() const { return WorldMatrix(); }
    /// The same without a copy, for readers that take a few values of it each frame.
    const Matrix4x4& WorldMatrix() const { return mWorldStale ? WorkOutWorld() : mWorldCache; }
    Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    /// Rotation only.
    Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const;
    /// Rotation and scale.
    Vector3 TransformVector(Vector3 local) const;

    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }

    /// Moves by `delta`, in world space or along the object's own axes.
    void Translate(Vector3 delta, bool worldSpace = true);
    /// Rotates by Euler angles about the object's own axes (or the world's).
    void Rotate(Vector3 eulerDegrees, bool worldSpace = false);

    /// Marks the cached world matrix and rectangle of this transform and of everything under it
    /// stale: any change of a transform's values or of an object's parent must call it.
    void Changed();

protected:
    /// Bit for bit the same value: setting it again changes nothing, not even the sign of a zero.
    template <class T> static bool Same(const T& a, const T& b) {
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    }
    /// Writes a value and marks the caches stale, unless it holds that value already: a layout
    /// set again each frame keeps what was worked out from it.
    template <class T> void Assign(T& field, const T& value) {
        if (!Same(field, value)) {
            field = value;
            Changed();
        }
    }

    /// Copies the local values of another transform (used when the kind of transform changes).
    void CopyLocalFrom(const Transform& other);

    // What drawing reads of every transform each frame comes first and together (the flags,
    // the world matrix and a rect transform's rectangle), so that it takes two cache lines
    // rather than all four of a rect transform.
    bool mIsRect = false;
    /// Set by Changed and cleared as a cache is worked out again, which asks the parent first:
    /// so under a stale transform everything is stale too, and marking stops there.
    mutable bool mWorldStale = true;
    mutable bool mRectStale = true;

private:
    mutable Matrix4x4 mWorldCache;

protected:
    /// A rect transform's rectangle (RectTransform::GetRect).
    mutable Rect mRectCache;
    SceneObject* mOwner;
    Vector3 mLocalPosition;
    Quaternion mLocalRotation;
    Vector3 mLocalScale = Vector3::One();

private:
    void MarkSubtreeStale();
    const Matrix4x4& WorkOutWorld() const;
};

} // namespace engine
