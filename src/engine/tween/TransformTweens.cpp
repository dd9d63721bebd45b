/*
 * Builds tweens that move, scale, turn, shake, punch and resize a transform by reading and writing
 * it through a getter and setter pair. The lambdas hold a raw pointer, which does not keep the
 * transform alive, so every tween built here goes through Tie before it is returned, and that
 * hands over the object's lifetime watch. Most come ready-made from Tweens. Path moves build their
 * own PathTween core instead, because a look callback has to be set on it, and that callback gets
 * its rotation from LookAlong.
 */
#include "engine/tween/TransformTweens.h"

#include "engine/Accessibility.h"

#include "engine/tween/CorePool.h"

#include <cmath>

namespace engine {

// Registers the transform's address as the key for killing the tween, together with a watch on the
// object that owns it. A RectTransform arrives here as its Transform base, so that base address is
// the key.
Tween TransformTweens::Tie(Tween tween, Transform& t) {
    tween.SetTarget(&t, t.GetObject().Watch());
    return tween;
}

Tween TransformTweens::Move(Transform& t, Vector3 to, float duration, bool snapping) {
    Transform* p = &t;
    return Tie(Tweens::To<Vector3>([p] { return p->Position(); },
                                   [p](const Vector3& v) { p->SetPosition(v); }, to, duration)
                   .SetSnapping(snapping),
               t);
}

Tween TransformTweens::MoveLocal(Transform& t, Vector3 to, float duration, bool snapping) {
    Transform* p = &t;
    return Tie(Tweens::To<Vector3>([p] { return p->LocalPosition(); },
                                   [p](const Vector3& v) { p->SetLocalPosition(v); }, to, duration)
                   .SetSnapping(snapping),
               t);
}

Tween TransformTweens::MoveAxis(Transform& t, int axis, float to, float duration, bool snapping) {
    Transform* p = &t;
    // An axis out of range is clamped rather than refused, so -1 drives x and 5 drives z; the
    // index used in the lambdas stays within 0 to 2.
    const int a = axis < 0 ? 0 : (axis > 2 ? 2 : axis);
    return Tie(Tweens::To<float>([p, a] { return p->Position()[a]; },
                                 [p, a](const float& v) {
                                     // The whole position is read afresh on each write and only
                                     // one component replaced. Tweens on x and y can therefore run
                                     // together: the y tween writes back the x the other has just
                                     // set. A position remembered from the start would undo it.
                                     Vector3 position = p->Position();
                                     position[a] = v;
                                     p->SetPosition(position);
                                 },
                                 to, duration)
                   .SetSnapping(snapping),
               t);
}

Tween TransformTweens::MoveLocalAxis(Transform& t, int axis, float to, float duration,
                                     bool snapping) {
    Transform* p = &t;
    // Same clamping as in MoveAxis.
    const int a = axis < 0 ? 0 : (axis > 2 ? 2 : axis);
    return Tie(Tweens::To<float>([p, a] { return p->LocalPosition()[a]; },
                                 [p, a](const float& v) {
                                     // Read again on each write, so that changes made meanwhile to
                                     // the other two local axes survive.
                                     Vector3 position = p->LocalPosition();
                                     position[a] = v;
                                     p->SetLocalPosition(position);
                                 },
                                 to, duration)
                   .SetSnapping(snapping),
               t);
}

Tween TransformTweens::MoveAnchored(RectTransform& t, Vector2 to, float duration, bool snapping) {
    RectTransform* p = &t;
    return Tie(Tweens::To<Vector2>([p] { return p->AnchoredPosition(); },
                                   [p](const Vector2& v) { p->SetAnchoredPosition(v); }, to,
                                   duration)
                   .SetSnapping(snapping),
               t);
}

Quaternion TransformTweens::LookAlong(Vector3 direction, const PathOptions& options) {
    if (options.mode == PathMode::SIDE_SCROLLER_2D) {
        // Turn about z only; the target's in-plane forward is its forward axis flattened, or +x
        // when that axis points out of the plane.
        Vector2 own{options.forward.x, options.forward.y};
        // The length is compared squared, so a flattened axis shorter than 0.0001 counts as having
        // no direction in the plane.
        if (own.SqrMagnitude() < 1e-8f)
            own = {1, 0};
        // The angle still to turn is the heading of travel minus the heading of the target's own
        // axis. Travel along (0, 1) with own axis (1, 0) gives 90 - 0 = 90 degrees; with own axis
        // (0, 1) it gives 0. The difference may pass 180 degrees, which is harmless, as -340 and
        // 20 are the same rotation. direction.z plays no part.
        const float angle = std::atan2(direction.y, direction.x) - std::atan2(own.y, own.x);
        return Quaternion::AngleAxis(angle * Mathf::RAD2DEG, Vector3::Forward());
    }
    const Quaternion toTravel = Quaternion::LookRotation(direction, options.up);
    const Quaternion fromOwn = Quaternion::LookRotation(options.forward, options.up);
    // The right-hand factor acts first: it takes the target's own axis back to the neutral
    // orientation, then toTravel turns that along the path. When direction equals options.forward
    // the two cancel and the result is no rotation.
    return (toTravel * Quaternion::Inverse(fromOwn)).Normalized();
}

// The local flag picks one space for reading, placing and turning alike. They must agree, since
// the look direction is measured between points of the path and so lies in the way points' space.
Tween TransformTweens::MakePath(Transform& t, std::vector<Vector3> wayPoints, float duration,
                                const PathOptions& options, bool local) {
    Transform* p = &t;
    auto core = MakeCore<PathTween<Vector3>>(
        [p, local] { return local ? p->LocalPosition() : p->Position(); },
        [p, local](const Vector3& v) { local ? p->SetLocalPosition(v) : p->SetPosition(v); },
        std::move(wayPoints), duration, options.type, options.resolution);
    if (options.lookAt)
        core->SetLook(
            [p, local, options](float dx, float dy, float dz) {
                // PathTween leaves out the call when the direction is close to zero, so the target
                // then keeps its last rotation.
                const Quaternion r = LookAlong({dx, dy, dz}, options);
                local ? p->SetLocalRotation(r) : p->SetRotation(r);
            },
            options.lookAhead);
    // Started only now, with the look callback already in place.
    return Tie(Tweens::Start(core), t);
}

Tween TransformTweens::Path(Transform& t, std::vector<Vector3> wayPoints, float duration,
                            const PathOptions& options) {
    return MakePath(t, std::move(wayPoints), duration, options, false);
}

Tween TransformTweens::LocalPath(Transform& t, std::vector<Vector3> wayPoints, float duration,
                                 const PathOptions& options) {
    return MakePath(t, std::move(wayPoints), duration, options, true);
}

Tween TransformTweens::Scale(Transform& t, Vector3 to, float duration) {
    Transform* p = &t;
    return Tie(Tweens::To<Vector3>([p] { return p->LocalScale(); },
                                   [p](const Vector3& v) { p->SetLocalScale(v); }, to, duration),
               t);
}

// The blend runs on the angles as numbers, not along the shortest turn: from a start read as 350
// to a goal of 10 it goes back through 340 degrees rather than on through 20.
Tween TransformTweens::RotateLocal(Transform& t, Vector3 eulerDegrees, float duration) {
    Transform* p = &t;
    return Tie(Tweens::To<Vector3>([p] { return p->LocalEulerAngles(); },
                                   [p](const Vector3& v) { p->SetLocalEulerAngles(v); },
                                   eulerDegrees, duration),
               t);
}

Tween TransformTweens::ShakePosition(Transform& t, float duration, Vector3 strength, int vibrato,
                                     float randomness, bool snapping, bool fadeOut) {
    Transform* p = &t;
    // Asked once, when the shake is made; a shake already running does not follow a later change
    // of the setting.
    if (Accessibility::ReduceMotion()) {
        // Still, for as long as the shake would last: whatever waits for it waits the same.
        strength = Vector3{0, 0, 0};
    }
    return Tie(Tweens::Shake<Vector3>([p] { return p->LocalPosition(); },
                                      [p](const Vector3& v) { p->SetLocalPosition(v); }, duration,
                                      strength, vibrato, randomness, fadeOut)
                   .SetSnapping(snapping),
               t);
}

Tween TransformTweens::ShakeScale(Transform& t, float duration, Vector3 strength, int vibrato,
                                  float randomness, bool fadeOut) {
    Transform* p = &t;
    return Tie(Tweens::Shake<Vector3>([p] { return p->LocalScale(); },
                                      [p](const Vector3& v) { p->SetLocalScale(v); }, duration,
                                      strength, vibrato, randomness, fadeOut),
               t);
}

Tween TransformTweens::PunchPosition(Transform& t, Vector3 punch, float duration, int vibrato,
                                     float elasticity, bool snapping) {
    Transform* p = &t;
    return Tie(Tweens::Punch<Vector3>([p] { return p->LocalPosition(); },
                                      [p](const Vector3& v) { p->SetLocalPosition(v); }, punch,
                                      duration, vibrato, elasticity)
                   .SetSnapping(snapping),
               t);
}

Tween TransformTweens::PunchScale(Transform& t, Vector3 punch, float duration, int vibrato,
                                  float elasticity) {
    Transform* p = &t;
    return Tie(Tweens::Punch<Vector3>([p] { return p->LocalScale(); },
                                      [p](const Vector3& v) { p->SetLocalScale(v); }, punch,
                                      duration, vibrato, elasticity),
               t);
}

Tween TransformTweens::Jump(Transform& t, Vector3 to, float power, int jumps, float duration,
                            bool snapping) {
    Transform* p = &t;
    return Tie(Tweens::Jump<Vector3>([p] { return p->Position(); },
                                     [p](const Vector3& v) { p->SetPosition(v); }, to, power, jumps,
                                     duration)
                   .SetSnapping(snapping),
               t);
}

Tween TransformTweens::JumpLocal(Transform& t, Vector3 to, float power, int jumps, float duration,
                                 bool snapping) {
    Transform* p = &t;
    return Tie(Tweens::Jump<Vector3>([p] { return p->LocalPosition(); },
                                     [p](const Vector3& v) { p->SetLocalPosition(v); }, to, power,
                                     jumps, duration)
                   .SetSnapping(snapping),
               t);
}

Tween TransformTweens::SizeDelta(RectTransform& t, Vector2 to, float duration, bool snapping) {
    RectTransform* p = &t;
    return Tie(Tweens::To<Vector2>([p] { return p->SizeDelta(); },
                                   [p](const Vector2& v) { p->SetSizeDelta(v); }, to, duration)
                   .SetSnapping(snapping),
               t);
}

} // namespace engine
