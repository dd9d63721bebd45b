#pragma once

#include "engine/ListPool.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenPath.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace engine {

/// Moves a vector value (x, y, z members) along a path that starts where the target is when the
/// tween starts and runs through the way points. With a look callback it also reports, each
/// update, the direction towards the point lookAhead (0..1 of the path) further on.
template <class V> class PathTween : public TweenCore {
public:
    using Getter = InlineFunction<V()>;
    using Setter = InlineFunction<void(const V&)>;
    /// Receives the direction of travel (not normalised, never zero).
    using Look = InlineFunction<void(float dx, float dy, float dz)>;

    PathTween(Getter getter, Setter setter, std::vector<V> wayPoints, float duration, PathType type,
              int resolution)
        : mGetter(std::move(getter)), mSetter(std::move(setter)), mWayPoints(std::move(wayPoints)),
          mType(type), mResolution(resolution) {
        mDuration = duration;
        // The path is laid when the tween starts, often frames later inside a sequence.
        mPath.Reserve(mWayPoints.size() + 1, mType, mResolution);
    }
    ~PathTween() override { ListPool<V>::Give(std::move(mWayPoints)); }

    void SetLook(Look look, float lookAhead) {
        mLook = std::move(look);
        mLookAhead = std::clamp(lookAhead, 0.0f, 1.0f);
    }
    const TweenPath& Path() const { return mPath; }

    void Release() override {
        TweenCore::Release();
        mGetter = nullptr;
        mSetter = nullptr;
        mLook = nullptr;
    }

protected:
    void Startup() override {
        mPath.Clear();
        if (mGetter)
            mPath.AddWayPoint(ToPoint(mGetter()));
        for (const V& v : mWayPoints)
            mPath.AddWayPoint(ToPoint(v));
        mPath.Finish(mType, mResolution);
        // The path holds its own copy now; the caller's list can serve the next path.
        ListPool<V>::Give(std::move(mWayPoints));
        if (mSpeedBased)
            mDuration = mDuration > 0.0f ? mPath.Length() / mDuration : 0.0f;
    }

    void Apply(float eased, int) override {
        const float t = std::clamp(eased, 0.0f, 1.0f);
        const TweenPath::Point p = mPath.At(t);
        if (mSetter) {
            V value = mGetter ? mGetter() : V{};
            value.x = p.x;
            value.y = p.y;
            value.z = p.z;
            mSetter(value);
        }
        if (!mLook || mPath.Length() <= 0.0f)
            return;
        // Looking "0 ahead" still needs a direction: take the tangent just ahead (or behind at the
        // end).
        constexpr float NUDGE = 0.001f;
        const float ahead = std::max(mLookAhead, NUDGE);
        TweenPath::Point from = p, to = mPath.At(std::min(1.0f, t + ahead));
        if (t + NUDGE > 1.0f) {
            from = mPath.At(1.0f - NUDGE);
            to = mPath.At(1.0f);
        }
        const float dx = to.x - from.x, dy = to.y - from.y, dz = to.z - from.z;
        if (dx * dx + dy * dy + dz * dz > 1e-12f)
            mLook(dx, dy, dz);
    }

    static TweenPath::Point ToPoint(const V& v) { return {v.x, v.y, v.z}; }

    Getter mGetter;
    Setter mSetter;
    std::vector<V> mWayPoints;
    PathType mType;
    int mResolution;
    Look mLook;
    float mLookAhead = 0.0f;
    TweenPath mPath;
};

} // namespace engine
