#pragma once

#include "engine/Math.h"
#include "engine/Screen.h"

#include <array>
#include <vector>

namespace engine {

/// How a filled image shows a part of itself.
enum class FillMethod { HORIZONTAL = 0, VERTICAL = 1, RADIAL_360 = 2, MAX_FILL_METHOD = 3 };

/// Where a fill starts. Horizontal fills use LEFT / RIGHT, vertical ones BOTTOM / TOP, radial
/// ones any of the four (the direction from the centre the sweep starts at).
enum class FillOrigin { BOTTOM = 0, RIGHT = 1, TOP = 2, LEFT = 3, MAX_FILL_ORIGIN = 4 };

/// Geometry of images, independent of the scene: all in a rect's own unit square, (0, 0) its
/// lower-left and (1, 1) its upper-right corner, so callers map the result through the rect's
/// world corners and its sprite's texture coordinates alike.
namespace ui_geometry {

/// The part of `rect` a sprite of aspect `spriteAspect` (width / height) fills when its aspect is
/// kept: as large as fits, the spare room split by the rect's pivot (0.5 centres it).
Rect PreserveAspect(Rect rect, float spriteAspect, Vector2 pivot);

/// The visible part of a filled image as a triangle fan in the unit square: the first point is
/// the fan's centre and each further pair of neighbours makes a triangle. Empty when nothing
/// shows. Amount is clamped to 0..1; radial sweeps go clockwise or counter-clockwise from the
/// origin's side, measured in the unit square (so a non-square rect fills evenly by area corners).
std::vector<Vector2> FillFan(FillMethod method, FillOrigin origin, bool clockwise, float amount);

/// A point of the unit square mapped onto a parallelogram given by its world corners
/// (lower-left, upper-left, upper-right, lower-right).
inline Vector3 MapToCorners(const std::array<Vector3, 4>& corners, Vector2 unit) {
    const Vector3 right = corners[3] - corners[0];
    const Vector3 up = corners[1] - corners[0];
    return corners[0] + right * unit.x + up * unit.y;
}

/// True when the screen point lies inside the convex quad (corners in order, either winding),
/// edges included.
bool QuadContains(const std::array<Vector2, 4>& quad, Vector2 point);

} // namespace ui_geometry

} // namespace engine
