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

    float Length() const { return mLength; }
    const std::vector<Point>& WayPoints() const { return mWayPoints; }
    /// The point at progress t (0..1) of the length; the first point for an empty path.
    Point At(float t) const;

private:
    Point Curve(std::size_t segment, float u) const;

    std::vector<Point> mWayPoints;
    std::vector<Point> mSamples;
    std::vector<float> mDistances;
    float mLength = 0.0f;
};

} // namespace engine
