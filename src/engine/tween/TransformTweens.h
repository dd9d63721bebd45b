#pragma once

#include "engine/Math.h"
#include "engine/render/Color.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

#include <vector>

namespace engine {

/// Colours blend channel by channel, unclamped like every tween value.
template <> struct TweenTraits<Color> {
    static Color Lerp(const Color& a, const Color& b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                a.a + (b.a - a.a) * t};
    }
    static Color Add(const Color& a, const Color& b) {
        return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
    }
    static float Distance(const Color& a, const Color& b) {
        const float dr = b.r - a.r, dg = b.g - a.g, db = b.b - a.b, da = b.a - a.a;
        return std::sqrt(dr * dr + dg * dg + db * db + da * da);
    }
};

/// Settings of a move along a path.
struct PathOptions {
    PathType type = PathType::LINEAR;
    PathMode mode = PathMode::FULL_3D;
    /// Samples per curve segment (Catmull-Rom only).
    int resolution = 10;
    /// Turn the target to look along the path.
    bool lookAt = false;
    /// How far ahead to look, as a share (0..1) of the path.
    float lookAhead = 0.0f;
    /// The target's own axis that should point along the path, and the axis kept up.
    Vector3 forward = Vector3::Forward();
    Vector3 up = Vector3::Up();
};

/// Tweens of transforms, rect sizes and alphas. Each is tied to its target: killed by
/// TweenManager::Kill(&transform) (or &target for fades) and ended without touching it once the
/// target's object (or component) has been destroyed.
class TransformTweens {
public:
    /// World position.
    static Tween Move(Transform& t, Vector3 to, float duration, bool snapping = false);
    static Tween MoveLocal(Transform& t, Vector3 to, float duration, bool snapping = false);
    /// One axis of the world position (0 = x, 1 = y, 2 = z); the other two stay free for others.
    static Tween MoveAxis(Transform& t, int axis, float to, float duration, bool snapping = false);
    static Tween MoveLocalAxis(Transform& t, int axis, float to, float duration,
                               bool snapping = false);
    static Tween MoveX(Transform& t, float to, float duration) {
        return MoveAxis(t, 0, to, duration);
    }
    static Tween MoveY(Transform& t, float to, float duration) {
        return MoveAxis(t, 1, to, duration);
    }
    static Tween MoveZ(Transform& t, float to, float duration) {
        return MoveAxis(t, 2, to, duration);
    }
    static Tween MoveLocalX(Transform& t, float to, float duration) {
        return MoveLocalAxis(t, 0, to, duration);
    }
    static Tween MoveLocalY(Transform& t, float to, float duration) {
        return MoveLocalAxis(t, 1, to, duration);
    }
    static Tween MoveLocalZ(Transform& t, float to, float duration) {
        return MoveLocalAxis(t, 2, to, duration);
    }
    static Tween MoveAnchored(RectTransform& t, Vector2 to, float duration, bool snapping = false);

    /// Along a path from where the target is, through the way points (world or local space).
    static Tween Path(Transform& t, std::vector<Vector3> wayPoints, float duration,
                      const PathOptions& options = {});
    static Tween LocalPath(Transform& t, std::vector<Vector3> wayPoints, float duration,
                           const PathOptions& options = {});

    static Tween Scale(Transform& t, Vector3 to, float duration);
    static Tween Scale(Transform& t, float to, float duration) {
        return Scale(t, Vector3{to, to, to}, duration);
    }
    /// Local Euler angles in degrees, blended per axis (so 0 to 720 turns twice).
    static Tween RotateLocal(Transform& t, Vector3 eulerDegrees, float duration);

    /// Shakes of the local position and scale around their current values.
    static Tween ShakePosition(Transform& t, float duration, Vector3 strength, int vibrato = 10,
                               float randomness = 90.0f, bool snapping = false,
                               bool fadeOut = true);
    static Tween ShakeScale(Transform& t, float duration, Vector3 strength, int vibrato = 10,
                            float randomness = 90.0f, bool fadeOut = true);
    static Tween PunchPosition(Transform& t, Vector3 punch, float duration, int vibrato = 10,
                               float elasticity = 1.0f, bool snapping = false);
    static Tween PunchScale(Transform& t, Vector3 punch, float duration, int vibrato = 10,
                            float elasticity = 1.0f);
    /// World position, in `jumps` hops of height `power`.
    static Tween Jump(Transform& t, Vector3 to, float power, int jumps, float duration,
                      bool snapping = false);
    /// The same in the parent's space.
    static Tween JumpLocal(Transform& t, Vector3 to, float power, int jumps, float duration,
                           bool snapping = false);

    static Tween SizeDelta(RectTransform& t, Vector2 to, float duration, bool snapping = false);

    /// The alpha of anything with SetAlpha and GetAlpha (or Alpha) and a lifetime Watch():
    /// images, texts, canvas groups.
    template <class T> static Tween Fade(T& target, float to, float duration) {
        T* p = &target;
        return Tweens::To<float>(
                   [p] {
                       if constexpr (requires { p->GetAlpha(); })
                           return p->GetAlpha();
                       else
                           return p->Alpha();
                   },
                   [p](const float& a) { p->SetAlpha(a); }, to, duration)
            .SetTarget(p, target.Watch());
    }

    /// The colour of anything with GetColor, SetColor and a lifetime Watch() (images, texts).
    template <class T> static Tween ColorTo(T& target, Color to, float duration) {
        T* p = &target;
        return Tweens::To<Color>([p] { return p->GetColor(); },
                                 [p](const Color& c) { p->SetColor(c); }, to, duration)
            .SetTarget(p, target.Watch());
    }

    /// The rotation that turns the axis `forward` along `direction` for a path look.
    static Quaternion LookAlong(Vector3 direction, const PathOptions& options);

private:
    static Tween Tie(Tween tween, Transform& t);
    static Tween MakePath(Transform& t, std::vector<Vector3> wayPoints, float duration,
                          const PathOptions& options, bool local);
};

} // namespace engine
