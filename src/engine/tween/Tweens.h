#pragma once

#include "engine/tween/CorePool.h"
#include "engine/tween/EffectTweens.h"
#include "engine/tween/PathTween.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweener.h"

#include <memory>
#include <utility>
#include <vector>

namespace engine {

/// A float with no target, kept in the tween itself: its accessors reach it through the core,
/// so the callback given is the only capture.
class VirtualTween : public Tweener<float> {
public:
    using OnValue = InlineFunction<void(float)>;

    VirtualTween(float from, float to, float duration, OnValue onValue)
        : Tweener<float>(nullptr, nullptr, to, duration), mValue(from),
          mOnValue(std::move(onValue)) {
        mEase = Ease::LINEAR;
        mGetter = [this] { return mValue; };
        mSetter = [this](const float& v) {
            mValue = v;
            if (mOnValue)
                mOnValue(v);
        };
    }

    void Release() override {
        Tweener<float>::Release();
        mOnValue = nullptr;
    }

private:
    float mValue;
    OnValue mOnValue;
};

/// Makes tweens and starts them on the engine's TweenManager. The value tweens here work on any
/// getter and setter; TransformTweens.h builds the transform, fade and size tweens on them.
/// Every tween plays at once (after its delay) unless it is placed in a sequence.
class Tweens {
public:
    /// A tween of any value from its current value (read when it starts) to end.
    template <class T>
    static Tween To(typename Tweener<T>::Getter getter, typename Tweener<T>::Setter setter, T end,
                    float duration) {
        return Start(MakeCore<Tweener<T>>(std::move(getter), std::move(setter), end, duration));
    }

    /// A virtual value with no target: onValue receives every value from `from` to `to`.
    static Tween Virtual(float from, float to, float duration, VirtualTween::OnValue onValue) {
        return Start(MakeCore<VirtualTween>(from, to, duration, std::move(onValue)));
    }

    template <class V>
    static Tween Shake(typename VectorEffect<V>::Getter getter,
                       typename VectorEffect<V>::Setter setter, float duration, V strength,
                       int vibrato = 10, float randomness = 90.0f, bool fadeOut = true) {
        return Start(MakeCore<ShakeTween<V>>(std::move(getter), std::move(setter), duration,
                                             strength, vibrato, randomness, fadeOut));
    }

    template <class V>
    static Tween Punch(typename VectorEffect<V>::Getter getter,
                       typename VectorEffect<V>::Setter setter, V punch, float duration,
                       int vibrato = 10, float elasticity = 1.0f) {
        return Start(MakeCore<PunchTween<V>>(std::move(getter), std::move(setter), duration, punch,
                                             vibrato, elasticity));
    }

    template <class V>
    static Tween Jump(typename VectorEffect<V>::Getter getter,
                      typename VectorEffect<V>::Setter setter, V end, float power, int jumps,
                      float duration) {
        return Start(MakeCore<JumpTween<V>>(std::move(getter), std::move(setter), duration, end,
                                            power, jumps));
    }

    template <class V>
    static Tween Path(typename PathTween<V>::Getter getter, typename PathTween<V>::Setter setter,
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
