#pragma once

#include <cstddef>
#include <vector>

namespace engine {

enum class PathType {
    LINEAR = 0,      ///< straight lines between the way points
    CATMULL_ROM = 1, ///< a smooth curve through every way point
    MAX_PATH_TYPE = 2
};

/// How a path tween turns its target to look along the way.
enum class PathMode {
    FULL_3D = 0,          ///< the forward axis points along the path, the up axis stays up
    SIDE_SCROLLER_2D = 1, ///< turns about z only, so the target stays in its plane
    MAX_PATH_MODE = 2
};

/// A path through way points, measured by length so that equal steps of progress cover equal
/// distance. resolution: samples per segment of a curve (straight paths need none).
class TweenPath {
public:
    struct Point {
        float x = 0, y = 0, z = 0;
    };

    TweenPath() = default;
    TweenPath(std::vector<Point> wayPoints, PathType type, int resolution);
    TweenPath(const TweenPath&) = default;
    TweenPath(TweenPath&&) noexcept = default;
    TweenPath& operator=(const TweenPath&) = default;
    TweenPath& operator=(TweenPath&&) noexcept = default;
    /// Hands its lists back to the pool for the next path.
    ~TweenPath();

    /// Makes room for a path of that many way points, so that building one allocates nothing.
    void Reserve(std::size_t wayPoints, PathType type, int resolution);
    /// Building in place, reusing the storage: Clear, AddWayPoint for each point, then Finish.
    void Clear();
    void AddWayPoint(const Point& p);
    void Finish(PathType type, int resolution);

    float Length() const { return mLength; }
    const std::vector<Point>& WayPoints() const { return mWayPoints; }
    /// The point at progress t (0..1) of the length; the first point for an empty path.
    Point At(float t) const;

private:
    /// A point on the path and the length of the path up to it.
    struct Sample {
        Point point;
        float distance = 0.0f;
    };
    static std::size_t SampleCount(std::size_t wayPoints, PathType type, int resolution);
    Point Curve(std::size_t segment, float u) const;

    std::vector<Point> mWayPoints;
    std::vector<Sample> mSamples;
    float mLength = 0.0f;
};

} // namespace engine
