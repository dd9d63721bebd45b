/*
 * Rasterizes shapes in software, pixel by pixel. A fill or stroke works out a padded bounding box
 * and a distance function, directly or through another fill, and hands both to Shade, which turns
 * distance into coverage and blends the paint's colour into the target bitmap. Outline strokes
 * take the absolute value of the shape's distance and subtract half the thickness, so the band
 * straddles the edge. Shapes blend over what the bitmap already holds, so the order of calls
 * decides what ends up on top.
 */
#include "engine/render/Painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

float Length(float x, float y) {
    return std::sqrt(x * x + y * y);
}

// Projects the point onto the line through a and b, then clamps t so that points beyond an end
// measure to that end, which gives StrokeLine its round caps. For a = (0, 0), b = (10, 0) and the
// point (13, 4), t is 1.3, clamped to 1, and the distance is 5.
float SegmentDistance(float px, float py, DrawPoint a, DrawPoint b) {
    const float bax = b.x - a.x;
    const float bay = b.y - a.y;
    const float len2 = bax * bax + bay * bay;
    // A segment of zero length would divide by zero; t = 0 measures to point a instead, so such a
    // line paints as a dot.
    float t = len2 > 0 ? ((px - a.x) * bax + (py - a.y) * bay) / len2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    return Length(px - (a.x + bax * t), py - (a.y + bay * t));
}

// Measures to an inner box shrunk by r on each side, then subtracts r to round the corners. For a
// 10 by 10 rect at the origin with r = 2, the point (12, 5) gives qx = 4 and qy = -3, so the
// distance is 4 - 2 = 2.
float RoundedRectDistance(float px, float py, float x, float y, float w, float h, float r) {
    // A radius above half the shorter side would turn the inner box inside out.
    r = std::clamp(r, 0.0f, std::min(w, h) * 0.5f);
    const float qx = std::fabs(px - (x + w * 0.5f)) - (w * 0.5f - r);
    const float qy = std::fabs(py - (y + h * 0.5f)) - (h * 0.5f - r);
    return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

/// Distance to the outline, negative inside (even-odd rule).
float PolygonDistance(float px, float py, std::span<const DrawPoint> pts) {
    float best = 1e30f;
    bool inside = false;
    // j trails i and starts at the last point, so the closing edge is measured too.
    for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        best = std::min(best, SegmentDistance(px, py, pts[j], pts[i]));
        // Counts the edges crossed by a ray going right from the point. An edge passes the first
        // test only when its ends lie on different sides of py, so horizontal edges are skipped
        // and the division never meets a zero height.
        if ((pts[i].y > py) != (pts[j].y > py) &&
            px < (pts[j].x - pts[i].x) * (py - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x) {
            inside = !inside;
        }
    }
    return inside ? -best : best;
}

void Bounds(std::span<const DrawPoint> pts, float pad, float& x0, float& y0, float& x1, float& y1) {
    // The inverted start values let the first point set all four sides.
    x0 = y0 = 1e30f;
    x1 = y1 = -1e30f;
    for (const DrawPoint& p : pts) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    x0 -= pad;
    y0 -= pad;
    x1 += pad;
    y1 += pad;
}

} // namespace

Color Paint::At(float x, float y) const {
    switch (kind) {
    case Kind::LINEAR: {
        const float dx = x1 - x0;
        const float dy = y1 - y0;
        const float len2 = dx * dx + dy * dy;
        // Position along the gradient axis: from (0, 0) to (0, 10), a point at y = 2.5 gives 0.25.
        // Points before the start or past the end fall outside 0..1 and go to Lerp as they are.
        const float t = len2 > 0 ? ((x - x0) * dx + (y - y0) * dy) / len2 : 0.0f;
        return Color::Lerp(from, to, t);
    }
    case Kind::RADIAL: {
        // A radius of zero or less gives the outer colour everywhere.
        const float t = x1 > 0 ? Length(x - x0, y - y0) / x1 : 1.0f;
        return Color::Lerp(from, to, t);
    }
    case Kind::SOLID:
        break;
    }
    return from;
}

template <typename Distance>
void Painter::Shade(float x0, float y0, float x1, float y1, const Paint& paint, Distance distance) {
    // The box grows to whole pixels and is clipped to the bitmap, so a shape partly outside paints
    // just its visible part and one wholly outside leaves the loops empty.
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0)));
    const int iy0 = std::max(0, static_cast<int>(std::floor(y0)));
    const int ix1 = std::min(mTarget.Width(), static_cast<int>(std::ceil(x1)));
    const int iy1 = std::min(mTarget.Height(), static_cast<int>(std::ceil(y1)));
    for (int y = iy0; y < iy1; ++y) {
        const float py = y + 0.5f;
        for (int x = ix0; x < ix1; ++x) {
            const float px = x + 0.5f;
            // A pixel centre exactly on the edge gets half coverage; half a pixel inside gives 1
            // and half a pixel outside gives 0.
            const float coverage = std::clamp(0.5f - distance(px, py), 0.0f, 1.0f);
            if (coverage > 0.0f) {
                mTarget.BlendPixel(x, y, paint.At(px, py), coverage);
            }
        }
    }
}

void Painter::FillCircle(float cx, float cy, float radius, const Paint& paint) {
    if (radius <= 0) {
        return;
    }
    Shade(cx - radius - 1, cy - radius - 1, cx + radius + 1, cy + radius + 1, paint,
          [&](float px, float py) { return Length(px - cx, py - cy) - radius; });
}

void Painter::FillEllipse(float cx, float cy, float rx, float ry, const Paint& paint) {
    if (rx <= 0 || ry <= 0) {
        return;
    }
    Shade(cx - rx - 1, cy - ry - 1, cx + rx + 1, cy + ry + 1, paint, [&](float px, float py) {
        // First-order distance to an ellipse: good to a fraction of a pixel near the edge,
        // which is all the anti-aliasing needs.
        const float dx = px - cx;
        const float dy = py - cy;
        const float k0 = Length(dx / rx, dy / ry);
        const float k1 = Length(dx / (rx * rx), dy / (ry * ry));
        // At the centre k1 is 0 and the quotient would be 0 / 0, so a distance well inside is
        // returned.
        return k1 > 0 ? k0 * (k0 - 1.0f) / k1 : -std::min(rx, ry);
    });
}

void Painter::FillRect(float x, float y, float width, float height, const Paint& paint) {
    FillRoundedRect(x, y, width, height, 0.0f, paint);
}

void Painter::FillRoundedRect(float x, float y, float w, float h, float radius,
                              const Paint& paint) {
    if (w <= 0 || h <= 0) {
        return;
    }
    Shade(x - 1, y - 1, x + w + 1, y + h + 1, paint,
          [&](float px, float py) { return RoundedRectDistance(px, py, x, y, w, h, radius); });
}

void Painter::FillPolygon(std::span<const DrawPoint> points, const Paint& paint) {
    if (points.size() < 3) {
        return;
    }
    float x0, y0, x1, y1;
    Bounds(points, 1.0f, x0, y0, x1, y1);
    Shade(x0, y0, x1, y1, paint,
          [&](float px, float py) { return PolygonDistance(px, py, points); });
}

void Painter::FillRegularPolygon(float cx, float cy, float radius, int sides, float rotation,
                                 const Paint& paint) {
    if (sides < 3) {
        return;
    }
    std::vector<DrawPoint> pts;
    for (int i = 0; i < sides; ++i) {
        // Angles run clockwise on screen because y points down: four sides with no rotation give
        // top, right, bottom, left.
        const float a = rotation + 2.0f * std::numbers::pi_v<float> * i / sides;
        pts.push_back({cx + radius * std::sin(a), cy - radius * std::cos(a)});
    }
    FillPolygon(pts, paint);
}

std::vector<DrawPoint> Painter::StarPoints(float cx, float cy, float outerRadius, float innerRadius,
                                           int points, float rotation) {
    std::vector<DrawPoint> pts;
    // The empty list makes FillStar paint nothing, since FillPolygon rejects fewer than three
    // points.
    if (points < 2) {
        return pts;
    }
    for (int i = 0; i < points * 2; ++i) {
        // Even corners are tips and odd ones notches; 5 points make 10 corners, 36 degrees apart.
        const float r = (i % 2 == 0) ? outerRadius : innerRadius;
        const float a = rotation + std::numbers::pi_v<float> * i / points;
        pts.push_back({cx + r * std::sin(a), cy - r * std::cos(a)});
    }
    return pts;
}

void Painter::FillStar(float cx, float cy, float outerRadius, float innerRadius, int points,
                       float rotation, const Paint& paint) {
    FillPolygon(StarPoints(cx, cy, outerRadius, innerRadius, points, rotation), paint);
}

void Painter::StrokeRing(float cx, float cy, float radius, float thickness, const Paint& paint) {
    if (thickness <= 0) {
        return;
    }
    const float outer = radius + thickness * 0.5f + 1;
    Shade(cx - outer, cy - outer, cx + outer, cy + outer, paint, [&](float px, float py) {
        return std::fabs(Length(px - cx, py - cy) - radius) - thickness * 0.5f;
    });
}

void Painter::StrokeLine(float x0, float y0, float x1, float y1, float thickness,
                         const Paint& paint) {
    if (thickness <= 0) {
        return;
    }
    const float pad = thickness * 0.5f + 1;
    const DrawPoint a{x0, y0};
    const DrawPoint b{x1, y1};
    Shade(std::min(x0, x1) - pad, std::min(y0, y1) - pad, std::max(x0, x1) + pad,
          std::max(y0, y1) + pad, paint,
          [&](float px, float py) { return SegmentDistance(px, py, a, b) - thickness * 0.5f; });
}

void Painter::StrokeRoundedRect(float x, float y, float w, float h, float radius, float thickness,
                                const Paint& paint) {
    if (w <= 0 || h <= 0 || thickness <= 0) {
        return;
    }
    const float pad = thickness * 0.5f + 1;
    Shade(x - pad, y - pad, x + w + pad, y + h + pad, paint, [&](float px, float py) {
        return std::fabs(RoundedRectDistance(px, py, x, y, w, h, radius)) - thickness * 0.5f;
    });
}

void Painter::StrokePolygon(std::span<const DrawPoint> points, float thickness,
                            const Paint& paint) {
    // Two points are enough here, unlike in a fill, because the outline of a single segment still
    // has width.
    if (points.size() < 2 || thickness <= 0) {
        return;
    }
    float x0, y0, x1, y1;
    Bounds(points, thickness * 0.5f + 1, x0, y0, x1, y1);
    Shade(x0, y0, x1, y1, paint, [&](float px, float py) {
        return std::fabs(PolygonDistance(px, py, points)) - thickness * 0.5f;
    });
}

} // namespace engine
