#pragma once

#include "engine/ListPool.h"
#include "engine/Random.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/Tweener.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace engine {

/// The generator of cosmetic tween randomness (shakes), apart from the game's global one so
/// that a shake never shifts the game's random sequence.
RandomGenerator& TweenRandom();

/// Tweens that move a 3-component vector (x, y, z members) around a value instead of towards one.
template <class V> class VectorEffect : public TweenCore {
public:
    using Getter = InlineFunction<V()>;
    using Setter = InlineFunction<void(const V&)>;

    VectorEffect(Getter getter, Setter setter, float duration)
        : mGetter(std::move(getter)), mSetter(std::move(setter)) {
        mDuration = duration;
    }
    const V& Origin() const { return mOrigin; }

    void Release() override {
        TweenCore::Release();
        mGetter = nullptr;
        mSetter = nullptr;
    }

protected:
    void Startup() override {
        if (mGetter)
            mOrigin = mGetter();
    }
    void Write(float dx, float dy, float dz) {
        if (!mSetter)
            return;
        V value = mOrigin;
        value.x += dx;
        value.y += dy;
        value.z += dz;
        mSetter(mSnapping ? Tweener<V>::Snap(value) : value);
    }

    Getter mGetter;
    Setter mSetter;
    V mOrigin{};
};

/// A random shake that comes back to where it started. vibrato: direction changes per second;
/// randomness: how far (0..180 degrees) each new direction may turn from the opposite of the last;
/// fadeOut: the strength falls to nothing over the duration. Axes with zero strength stay still.
template <class V> class ShakeTween : public VectorEffect<V> {
public:
    ShakeTween(typename VectorEffect<V>::Getter getter, typename VectorEffect<V>::Setter setter,
               float duration, V strength, int vibrato, float randomness, bool fadeOut)
        : VectorEffect<V>(std::move(getter), std::move(setter), duration), mStrength(strength),
          mVibrato(std::max(1, vibrato)), mRandomness(std::clamp(randomness, 0.0f, 180.0f)),
          mFadeOut(fadeOut),
          mPoints(ListPool<Offset>::Take(static_cast<std::size_t>(PointCount()) + 1)) {
        // Room for the shake's points now, so that starting it (often later, inside a sequence)
        // touches the heap only when its duration has grown since.
        mPoints.reserve(static_cast<std::size_t>(PointCount()) + 1);
    }
    ~ShakeTween() override { ListPool<Offset>::Give(std::move(mPoints)); }

protected:
    struct Offset {
        float x = 0, y = 0, z = 0;
    };

    int PointCount() const {
        return std::max(2,
                        static_cast<int>(std::lround(mVibrato * std::max(0.0f, this->mDuration))));
    }

    void Startup() override {
        VectorEffect<V>::Startup();
        const int count = PointCount();
        RandomGenerator& random = TweenRandom();
        const float mask[3] = {mStrength.x != 0.0f ? 1.0f : 0.0f, mStrength.y != 0.0f ? 1.0f : 0.0f,
                               mStrength.z != 0.0f ? 1.0f : 0.0f};
        mPoints.clear();
        mPoints.reserve(static_cast<std::size_t>(count) + 1);
        mPoints.push_back(Offset{});
        float dir[3] = {0, 0, 0};
        RandomUnit(random, mask, dir);
        for (int i = 1; i < count; ++i) {
            if (i > 1)
                Turn(random, mask, dir);
            const float strength = mFadeOut ? 1.0f - static_cast<float>(i) / count : 1.0f;
            mPoints.push_back(Offset{dir[0] * mStrength.x * strength,
                                     dir[1] * mStrength.y * strength,
                                     dir[2] * mStrength.z * strength});
        }
        mPoints.push_back(Offset{});
    }

    void Apply(float eased, int) override {
        const float segments = static_cast<float>(mPoints.size() - 1);
        const float at = std::clamp(eased, 0.0f, 1.0f) * segments;
        const std::size_t i = std::min(static_cast<std::size_t>(at), mPoints.size() - 2);
        const float f = at - static_cast<float>(i);
        const Offset& a = mPoints[i];
        const Offset& b = mPoints[i + 1];
        this->Write(a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f);
    }

    static bool Normalize(float v[3]) {
        const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        if (length < 1e-6f)
            return false;
        for (int k = 0; k < 3; ++k)
            v[k] /= length;
        return true;
    }
    static void RandomUnit(RandomGenerator& random, const float mask[3], float out[3]) {
        for (int attempt = 0; attempt < 8; ++attempt) {
            for (int k = 0; k < 3; ++k)
                out[k] = random.Range(-1.0f, 1.0f) * mask[k];
            if (Normalize(out))
                return;
        }
        out[0] = mask[0];
        out[1] = mask[0] != 0.0f ? 0.0f : mask[1];
        out[2] = (mask[0] != 0.0f || mask[1] != 0.0f) ? 0.0f : mask[2];
    }
    /// The next direction: the opposite of the last, turned by up to mRandomness degrees.
    void Turn(RandomGenerator& random, const float mask[3], float dir[3]) const {
        const float back[3] = {-dir[0], -dir[1], -dir[2]};
        float side[3];
        RandomUnit(random, mask, side);
        const float along = side[0] * back[0] + side[1] * back[1] + side[2] * back[2];
        for (int k = 0; k < 3; ++k)
            side[k] -= along * back[k];
        const float angle =
            random.Range(-mRandomness, mRandomness) * std::numbers::pi_v<float> / 180.0f;
        if (!Normalize(side)) {
            for (int k = 0; k < 3; ++k)
                dir[k] = back[k];
            return;
        }
        for (int k = 0; k < 3; ++k)
            dir[k] = back[k] * std::cos(angle) + side[k] * std::sin(angle);
        Normalize(dir);
    }

    V mStrength;
    int mVibrato;
    float mRandomness;
    bool mFadeOut;
    std::vector<Offset> mPoints;
};

/// A punch: out towards origin + punch, then oscillating back with a decaying swing; vibrato is
/// the number of swings, elasticity (0..1) how far each swing goes past the origin.
template <class V> class PunchTween : public VectorEffect<V> {
public:
    PunchTween(typename VectorEffect<V>::Getter getter, typename VectorEffect<V>::Setter setter,
               float duration, V punch, int vibrato, float elasticity)
        : VectorEffect<V>(std::move(getter), std::move(setter), duration), mPunch(punch),
          mVibrato(std::max(1, vibrato)), mElasticity(std::clamp(elasticity, 0.0f, 1.0f)) {}

protected:
    void Apply(float eased, int) override {
        const float t = std::clamp(eased, 0.0f, 1.0f);
        float swing = std::sin(std::numbers::pi_v<float> * static_cast<float>(mVibrato) * t);
        if (swing < 0.0f)
            swing *= mElasticity;
        const float k = swing * (1.0f - t);
        this->Write(mPunch.x * k, mPunch.y * k, mPunch.z * k);
    }

    V mPunch;
    int mVibrato;
    float mElasticity;
};

/// Hops to an end point: straight there in x and z (eased), with `jumps` arcs of height `power`
/// along y on the way.
template <class V> class JumpTween : public VectorEffect<V> {
public:
    JumpTween(typename VectorEffect<V>::Getter getter, typename VectorEffect<V>::Setter setter,
              float duration, V end, float power, int jumps)
        : VectorEffect<V>(std::move(getter), std::move(setter), duration), mEnd(end), mPower(power),
          mJumps(std::max(1, jumps)) {}

protected:
    void Startup() override {
        VectorEffect<V>::Startup();
        if (this->mRelative) {
            mEnd.x += this->mOrigin.x;
            mEnd.y += this->mOrigin.y;
            mEnd.z += this->mOrigin.z;
        }
    }
    void Apply(float eased, int) override {
        const float t = std::clamp(eased, 0.0f, 1.0f);
        const float hop = t * mJumps - std::floor(t * mJumps);
        const float arc = t >= 1.0f ? 0.0f : mPower * 4.0f * hop * (1.0f - hop);
        const V& o = this->mOrigin;
        this->Write((mEnd.x - o.x) * eased, (mEnd.y - o.y) * eased + arc, (mEnd.z - o.z) * eased);
    }

    V mEnd;
    float mPower;
    int mJumps;
};

} // namespace engine
