/*
 * Works out where an image lands in its rect, which part of it a fill shows and whether a point
 * hits a quad. The functions share no state. Linear fills are plain rectangles, while radial ones
 * walk round the unit square's edge and add each corner they pass.
 */
#include "engine/ui/UIGeometry.h"

#include <algorithm>
#include <cmath>

namespace engine::ui_geometry {

Rect PreserveAspect(Rect rect, float spriteAspect, Vector2 pivot) {
    if (spriteAspect <= 0 || rect.width <= 0 || rect.height <= 0) {
        return rect;
    }
    const float rectAspect = rect.width / rect.height;
    // The tighter side stays and the other shrinks. A 200 by 100 rect with a square sprite takes
    // the second branch: width becomes 100 and x moves by 50 at pivot.x 0.5.
    if (spriteAspect > rectAspect) {
        const float height = rect.width / spriteAspect;
        rect.y += (rect.height - height) * pivot.y;
        rect.height = height;
    } else {
        const float width = rect.height * spriteAspect;
        rect.x += (rect.width - width) * pivot.x;
        rect.width = width;
    }
    return rect;
}

namespace {

// Where a ray from the centre of the square [-1, 1]^2 at `degrees` meets its edge.
Vector2 EdgePoint(float degrees) {
    const float rad = degrees * Mathf::DEG2RAD;
    const float c = std::cos(rad);
    const float s = std::sin(rad);
    // Dividing by the larger component puts it at 1 or -1, so 45 degrees gives the corner (1, 1);
    // the two are never both zero.
    const float m = std::max(std::fabs(c), std::fabs(s));
    return {c / m, s / m};
}

Vector2 ToUnit(Vector2 p) {
    return {(p.x + 1) * 0.5f, (p.y + 1) * 0.5f};
}

std::vector<Vector2> RectFan(float x0, float y0, float x1, float y1) {
    // The first corner comes again at the end to close the fan.
    return {{(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}, {x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
}

} // namespace

std::vector<Vector2> FillFan(FillMethod method, FillOrigin origin, bool clockwise, float amount) {
    amount = Mathf::Clamp01(amount);
    if (amount <= 0) {
        return {};
    }
    switch (method) {
    case FillMethod::HORIZONTAL:
        return origin == FillOrigin::RIGHT ? RectFan(1 - amount, 0, 1, 1)
                                           : RectFan(0, 0, amount, 1);
    case FillMethod::VERTICAL:
        return origin == FillOrigin::TOP ? RectFan(0, 1 - amount, 1, 1) : RectFan(0, 0, 1, amount);
    default:
        break;
    }
    if (amount >= 1) {
        return RectFan(0, 0, 1, 1);
    }
    // Indexed by FillOrigin's values, so the two orders must match; an origin out of range starts
    // at the bottom.
    static constexpr float START[] = {270, 0, 90, 180};
    const int originIndex = static_cast<int>(origin);
    const float start = START[originIndex >= 0 && originIndex < 4 ? originIndex : 0];
    const float sweep = amount * 360.0f;
    const float dir = clockwise ? -1.0f : 1.0f;

    std::vector<Vector2> fan{{0.5f, 0.5f}, ToUnit(EdgePoint(start))};
    // The square's corners inside the sweep, in sweep order, keep the outline on the edges.
    std::vector<float> cornerOffsets;
    for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
        // The distance swept before reaching this corner. From the top (90), clockwise, amount
        // 0.25: corner 45 gives 45 and is kept, 135 gives -45, wrapped to 315, beyond the sweep of
        // 90.
        float offset = std::fmod(dir * (corner - start), 360.0f);
        if (offset < 0) {
            offset += 360.0f;
        }
        if (offset > 0 && offset < sweep) {
            cornerOffsets.push_back(offset);
        }
    }
    std::sort(cornerOffsets.begin(), cornerOffsets.end());
    for (float offset : cornerOffsets) {
        fan.push_back(ToUnit(EdgePoint(start + dir * offset)));
    }
    fan.push_back(ToUnit(EdgePoint(start + dir * sweep)));
    return fan;
}

bool QuadContains(const std::array<Vector2, 4>& quad, Vector2 point) {
    bool anyPositive = false;
    bool anyNegative = false;
    for (int i = 0; i < 4; ++i) {
        const Vector2 a = quad[i];
        const Vector2 b = quad[(i + 1) % 4];
        // The sign tells the point's side of this edge; a point on the edge gives 0 and sets
        // neither flag.
        const float cross = (b.x - a.x) * (point.y - a.y) - (b.y - a.y) * (point.x - a.x);
        anyPositive = anyPositive || cross > 0;
        anyNegative = anyNegative || cross < 0;
    }
    // A degenerate (zero-area) quad contains nothing.
    if (!anyPositive && !anyNegative) {
        return false;
    }
    return !(anyPositive && anyNegative);
}

} // namespace engine::ui_geometry
