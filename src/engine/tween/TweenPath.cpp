/*
 * Turns way points into a table of samples, each holding a point and the distance travelled up to
 * it, so that At can map progress to a place by length. Finish builds the table from the way
 * points, passing through Curve for the points inside a smooth segment, and must run again after
 * way points change. Both lists come from and return to ListPool, which lets one path reuse the
 * storage of another.
 */
#include "engine/tween/TweenPath.h"

#include "engine/ListPool.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
float Distance(const TweenPath::Point& a, const TweenPath::Point& b) {
    const float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}
} // namespace

TweenPath::TweenPath(std::vector<Point> wayPoints, PathType type, int resolution) {
    // Sized before AddWayPoint drops repeated points, so the room may be more than is needed but
    // not less.
    Reserve(wayPoints.size(), type, resolution);
    for (const Point& p : wayPoints)
        AddWayPoint(p);
    Finish(type, resolution);
}

std::size_t TweenPath::SampleCount(std::size_t wayPoints, PathType type, int resolution) {
    const int steps = type == PathType::CATMULL_ROM ? std::max(1, resolution) : 1;
    // Neighbouring segments share a point, hence the single extra one: 4 way points at resolution
    // 10 give 3 * 10 + 1 = 31 samples on a curve and 4 on a straight path.
    return wayPoints == 0 ? 0 : (wayPoints - 1) * static_cast<std::size_t>(steps) + 1;
}

TweenPath::~TweenPath() {
    ListPool<Point>::Give(std::move(mWayPoints));
    ListPool<Sample>::Give(std::move(mSamples));
}

void TweenPath::Reserve(std::size_t wayPoints, PathType type, int resolution) {
    const std::size_t samples = SampleCount(wayPoints, type, resolution);
    // An empty list too small swaps for a spare one that fits.
    if (mWayPoints.empty() && mWayPoints.capacity() < wayPoints) {
        // Only an empty list is exchanged, since the swap would lose its contents; one that
        // already holds points grows through the reserve calls below.
        ListPool<Point>::Give(std::move(mWayPoints));
        mWayPoints = ListPool<Point>::Take(wayPoints);
    }
    if (mSamples.empty() && mSamples.capacity() < samples) {
        ListPool<Sample>::Give(std::move(mSamples));
        mSamples = ListPool<Sample>::Take(samples);
    }
    mWayPoints.reserve(wayPoints);
    mSamples.reserve(samples);
}

void TweenPath::Clear() {
    mWayPoints.clear();
    mSamples.clear();
    mLength = 0.0f;
}

// Compares with the last kept point only, so a path may still come back to an earlier point, such
// as its start.
void TweenPath::AddWayPoint(const Point& p) {
    // Repeated points would make zero-length segments and undefined curve tangents.
    if (mWayPoints.empty() || Distance(mWayPoints.back(), p) > 1e-6f)
        mWayPoints.push_back(p);
}

void TweenPath::Finish(PathType type, int resolution) {
    mSamples.clear();
    mLength = 0.0f;
    if (mWayPoints.empty())
        return;
    const int steps = type == PathType::CATMULL_ROM ? std::max(1, resolution) : 1;
    mSamples.reserve(SampleCount(mWayPoints.size(), type, resolution));
    // The first sample sits at distance 0, which At relies on to find a sample before the one it
    // looks up.
    mSamples.push_back({mWayPoints.front(), 0.0f});
    for (std::size_t s = 0; s + 1 < mWayPoints.size(); ++s)
        for (int i = 1; i <= steps; ++i) {
            // The last step takes the way point itself, so the path passes through it exactly,
            // without rounding from the curve formula.
            const Point p =
                i == steps ? mWayPoints[s + 1] : Curve(s, static_cast<float>(i) / steps);
            // Distances add up the straight pieces between samples, so on a curve mLength is an
            // approximation that improves with the resolution.
            mSamples.push_back({p, mSamples.back().distance + Distance(mSamples.back().point, p)});
        }
    mLength = mSamples.back().distance;
}

// Needs a way point after s. The blend gives p1 at u = 0 and p2 at u = 1, while p0 and p3 only
// shape the bend: for 0, 0, 10, 10 the middle is 5.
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
    // With no length to measure along, every t gives the same point.
    if (mSamples.size() == 1 || mLength <= 0.0f)
        return mSamples.front().point;
    const float d = std::clamp(t, 0.0f, 1.0f) * mLength;
    // Finds the first sample strictly beyond d. Sample 0 is at distance 0 and d is not negative,
    // so the result is at least 1 and i - 1 below is valid.
    auto it =
        std::upper_bound(mSamples.begin(), mSamples.end(), d,
                         [](float distance, const Sample& s) { return distance < s.distance; });
    // At t = 1, d equals the whole length and no sample lies beyond it.
    if (it == mSamples.end())
        return mSamples.back().point;
    const std::size_t i = static_cast<std::size_t>(it - mSamples.begin());
    const float span = mSamples[i].distance - mSamples[i - 1].distance;
    // With samples at 0, 4 and 10 and t = 0.7, d is 7, i is 2 and f is (7 - 4) / 6 = 0.5, halfway
    // along the second piece.
    const float f = span > 0.0f ? (d - mSamples[i - 1].distance) / span : 0.0f;
    const Point& a = mSamples[i - 1].point;
    const Point& b = mSamples[i].point;
    return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f};
}

} // namespace engine
