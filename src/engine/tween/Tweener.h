#pragma once

#include "engine/tween/TweenCore.h"

#include <cmath>
#include <type_traits>
#include <utility>

namespace engine {

/// How values of a type are blended and measured. Interpolation is unclamped, so overshooting
/// curves (back, elastic) overshoot the value too.
template <class T> struct TweenTraits {
    static T Lerp(const T& a, const T& b, float t) { return a + (b - a) * t; }
    static T Add(const T& a, const T& b) { return a + b; }
    static float Distance(const T& a, const T& b) {
        if constexpr (std::is_arithmetic_v<T>) {
            return static_cast<float>(std::abs(b - a));
        } else if constexpr (requires(T v) { v.z; }) {
            const float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
            return std::sqrt(dx * dx + dy * dy + dz * dz);
        } else {
            const float dx = b.x - a.x, dy = b.y - a.y;
            return std::sqrt(dx * dx + dy * dy);
        }
    }
};

/// A tween of one value reached through a getter and a setter: the base of every property tween
/// (moves, scales, fades, sizes, virtual values).
template <class T> class Tweener : public TweenCore {
public:
    using Getter = InlineFunction<T()>;
    using Setter = InlineFunction<void(const T&)>;

    Tweener(Getter getter, Setter setter, T end, float duration)
        : mSetter(std::move(setter)), mEnd(end), mGetter(std::move(getter)) {
        mDuration = duration;
    }

    const T& StartValue() const { return mStart; }
    const T& EndValue() const { return mEnd; }

    /// Aims the tween at a new end and plays it again from its start; with snapStart the start
    /// becomes the target's current value (a homing move re-aimed every update).
    void ChangeEndValue(const T& end, bool snapStart) {
        mEnd = end;
        mRelative = false;
        if (!mStarted)
            return;
        if (snapStart && mGetter)
            mStart = mGetter();
        if (mSpeedBased)
            mDuration = DurationFromSpeed();
        Rewind();
    }

    void Release() override {
        TweenCore::Release();
        mGetter = nullptr;
        mSetter = nullptr;
    }

protected:
    void Startup() override {
        const T current = mGetter ? mGetter() : mEnd;
        if (mRelative)
            mEnd = TweenTraits<T>::Add(current, mEnd);
        if (mFrom) {
            mStart = mEnd;
            mEnd = current;
        } else {
            mStart = current;
        }
        if (mSpeedBased) {
            mSpeed = mDuration;
            mDuration = DurationFromSpeed();
        }
    }

    void Apply(float eased, int) override {
        if (!mSetter)
            return;
        T value = TweenTraits<T>::Lerp(mStart, mEnd, eased);
        if (mSnapping)
            value = Snap(value);
        mSetter(value);
    }

public:
    static T Snap(T value) {
        if constexpr (std::is_floating_point_v<T>) {
            return std::round(value);
        } else if constexpr (requires(T v) { v.z; }) {
            value.x = std::round(value.x);
            value.y = std::round(value.y);
            value.z = std::round(value.z);
            return value;
        } else if constexpr (requires(T v) { v.y; }) {
            value.x = std::round(value.x);
            value.y = std::round(value.y);
            return value;
        } else {
            return value;
        }
    }

protected:
    float DurationFromSpeed() const {
        return mSpeed > 0.0f ? TweenTraits<T>::Distance(mStart, mEnd) / mSpeed : 0.0f;
    }

    // What every frame uses first, next to the base's per-frame callback.
    Setter mSetter;
    T mStart{};
    T mEnd{};
    float mSpeed = 0.0f;
    Getter mGetter;
};

} // namespace engine
