#pragma once

#include "engine/tween/CorePool.h"
#include "engine/tween/EffectTweens.h"
#include "engine/tween/PathTween.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweener.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

/// Makes tweens and starts them on the engine's TweenManager. The value tweens here work on any
/// getter and setter; TransformTweens.h builds the transform, fade and size tweens on them.
/// Every tween plays at once (after its delay) unless it is placed in a sequence.
class Tweens {
public:
    /// A tween of any value from its current value (read when it starts) to end.
    template <class T>
    static Tween To(std::function<T()> getter, std::function<void(const T&)> setter, T end,
                    float duration) {
        return Start(MakeCore<Tweener<T>>(std::move(getter), std::move(setter), end, duration));
    }

    /// A virtual value with no target: onValue receives every value from `from` to `to`.
    static Tween Virtual(float from, float to, float duration, std::function<void(float)> onValue) {
        auto value = MakeCore<float>(from);
        return To<float>([value] { return *value; },
                         [value, onValue = std::move(onValue)](const float& v) {
                             *value = v;
                             if (onValue)
                                 onValue(v);
                         },
                         to, duration)
            .SetEase(Ease::LINEAR);
    }

    template <class V>
    static Tween Shake(std::function<V()> getter, std::function<void(const V&)> setter,
                       float duration, V strength, int vibrato = 10, float randomness = 90.0f,
                       bool fadeOut = true) {
        return Start(MakeCore<ShakeTween<V>>(std::move(getter), std::move(setter), duration,
                                             strength, vibrato, randomness, fadeOut));
    }

    template <class V>
    static Tween Punch(std::function<V()> getter, std::function<void(const V&)> setter, V punch,
                       float duration, int vibrato = 10, float elasticity = 1.0f) {
        return Start(MakeCore<PunchTween<V>>(std::move(getter), std::move(setter), duration, punch,
                                             vibrato, elasticity));
    }

    template <class V>
    static Tween Jump(std::function<V()> getter, std::function<void(const V&)> setter, V end,
                      float power, int jumps, float duration) {
        return Start(MakeCore<JumpTween<V>>(std::move(getter), std::move(setter), duration, end,
                                            power, jumps));
    }

    template <class V>
    static Tween Path(std::function<V()> getter, std::function<void(const V&)> setter,
                      std::vector<V> wayPoints, float duration, PathType type = PathType::LINEAR,
                      int resolution = 10) {
        return Start(MakeCore<PathTween<V>>(std::move(getter), std::move(setter),
                                            std::move(wayPoints), duration, type, resolution));
    }

    /// An empty sequence, playing; fill it before the next frame.
    static Sequence NewSequence() {
        auto core = MakeCore<SequenceCore>();
        TweenManager::Default().Add(core);
        return Sequence(core);
    }

    static Tween Start(std::shared_ptr<TweenCore> core) {
        TweenManager::Default().Add(core);
        return Tween(std::move(core));
    }
};

} // namespace engine
