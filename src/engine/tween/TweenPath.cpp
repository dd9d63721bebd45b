#include "engine/tween/TweenPath.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {
float Distance(const TweenPath::Point& a, const TweenPath::Point& b) {
    const float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}
} // namespace

TweenPath::TweenPath(std::vector<Point> wayPoints, PathType type, int resolution)
    : mWayPoints(std::move(wayPoints)) {
    // Repeated points would make zero-length segments and undefined curve tangents.
    mWayPoints.erase(
        std::unique(mWayPoints.begin(), mWayPoints.end(),
                    [](const Point& kept, const Point& p) { return Distance(kept, p) <= 1e-6f; }),
        mWayPoints.end());
    if (mWayPoints.empty())
        return;
    const int steps = type == PathType::CATMULL_ROM ? std::max(1, resolution) : 1;
    const std::size_t samples = (mWayPoints.size() - 1) * static_cast<std::size_t>(steps) + 1;
    mSamples.reserve(samples);
    mDistances.reserve(samples);
    mSamples.push_back(mWayPoints.front());
    for (std::size_t s = 0; s + 1 < mWayPoints.size(); ++s)
        for (int i = 1; i <= steps; ++i)
            mSamples.push_back(i == steps ? mWayPoints[s + 1]
                                          : Curve(s, static_cast<float>(i) / steps));
    mDistances.push_back(0.0f);
    for (std::size_t i = 1; i < mSamples.size(); ++i)
        mDistances.push_back(mDistances.back() + Distance(mSamples[i - 1], mSamples[i]));
    mLength = mDistances.back();
}

TweenPath::Point TweenPath::Curve(std::size_t s, float u) const {
    // Uniform Catmull-Rom with the end points doubled as their own outer controls.
    const std::size_t last = mWayPoints.size() - 1;
    const Point& p0 = mWayPoints[s == 0 ? 0 : s - 1];
    const Point& p1 = mWayPoints[s];
    const Point& p2 = mWayPoints[s + 1];
    const Point& p3 = mWayPoints[std::min(last, s + 2)];
    const float u2 = u * u, u3 = u2 * u;
    auto blend = [&](float a, float b, float c, float d) {
        return 0.5f * (2.0f * b + (-a + c) * u + (2.0f * a - 5.0f * b + 4.0f * c - d) * u2 +
                       (-a + 3.0f * b - 3.0f * c + d) * u3);
    };
    return {blend(p0.x, p1.x, p2.x, p3.x), blend(p0.y, p1.y, p2.y, p3.y),
            blend(p0.z, p1.z, p2.z, p3.z)};
}

TweenPath::Point TweenPath::At(float t) const {
    if (mSamples.empty())
        return {};
    if (mSamples.size() == 1 || mLength <= 0.0f)
        return mSamples.front();
    const float d = std::clamp(t, 0.0f, 1.0f) * mLength;
    auto it = std::upper_bound(mDistances.begin(), mDistances.end(), d);
    if (it == mDistances.end())
        return mSamples.back();
    const std::size_t i = static_cast<std::size_t>(it - mDistances.begin());
    const float span = mDistances[i] - mDistances[i - 1];
    const float f = span > 0.0f ? (d - mDistances[i - 1]) / span : 0.0f;
    const Point& a = mSamples[i - 1];
    const Point& b = mSamples[i];
    return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f};
}

} // namespace engine
