#pragma once

#include "engine/render/Bitmap.h"
#include "engine/render/Color.h"
#include "engine/render/DrawList.h"

#include <span>

namespace engine {

/// How a shape is filled: one colour, or a gradient between two colours.
struct Paint {
    enum class Kind { SOLID = 0, LINEAR = 1, RADIAL = 2 };
    Kind kind = Kind::SOLID;
    Color from = Color::White();
    Color to = Color::White();
    /// LINEAR: from (x0, y0) to (x1, y1). RADIAL: centre (x0, y0), radius x1.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    static Paint Solid(Color color) { return {Kind::SOLID, color, color}; }
    static Paint Linear(float fromX, float fromY, Color fromColor, float toX, float toY,
                        Color toColor) {
        return {Kind::LINEAR, fromColor, toColor, fromX, fromY, toX, toY};
    }
    static Paint Radial(float centreX, float centreY, float radius, Color inner, Color outer) {
        return {Kind::RADIAL, inner, outer, centreX, centreY, radius, 0};
    }
    /// The colour at a point of the image.
    Color At(float x, float y) const;
};

/// Paints anti-aliased shapes into a bitmap: the game makes all of its artwork this way at
/// start-up. Coordinates are image pixels with the origin at the top-left corner and y downward;
/// a pixel's centre is at (x + 0.5, y + 0.5). Every shape is measured by its signed distance to
/// the edge, so edges blend over one pixel whatever the shape.
class Painter {
public:
    explicit Painter(Bitmap& target) : mTarget(target) {}

    void Clear(Color color) { mTarget.Fill(color); }

    void FillCircle(float cx, float cy, float radius, const Paint& paint);
    void FillEllipse(float cx, float cy, float radiusX, float radiusY, const Paint& paint);
    void FillRect(float x, float y, float width, float height, const Paint& paint);
    void FillRoundedRect(float x, float y, float width, float height, float radius,
                         const Paint& paint);
    /// Any simple polygon (convex or not); points in order, either winding.
    void FillPolygon(std::span<const DrawPoint> points, const Paint& paint);
    /// A regular polygon with `sides` corners, the first at `rotation` radians from straight up.
    void FillRegularPolygon(float cx, float cy, float radius, int sides, float rotation,
                            const Paint& paint);
    /// A star of `points` tips alternating between the outer and inner radius.
    void FillStar(float cx, float cy, float outerRadius, float innerRadius, int points,
                  float rotation, const Paint& paint);

    /// A circle outline `thickness` wide, centred on `radius`.
    void StrokeRing(float cx, float cy, float radius, float thickness, const Paint& paint);
    /// A line with round caps.
    void StrokeLine(float x0, float y0, float x1, float y1, float thickness, const Paint& paint);
    void StrokeRoundedRect(float x, float y, float width, float height, float radius,
                           float thickness, const Paint& paint);
    /// A closed polygon outline.
    void StrokePolygon(std::span<const DrawPoint> points, float thickness, const Paint& paint);

    /// The star's corner points, for callers that stroke or combine it.
    static std::vector<DrawPoint> StarPoints(float cx, float cy, float outerRadius,
                                             float innerRadius, int points, float rotation);

private:
    /// Fills the pixels of [x0, x1) x [y0, y1) by coverage from a signed distance (negative
    /// inside, in pixels).
    template <typename Distance>
    void Shade(float x0, float y0, float x1, float y1, const Paint& paint, Distance distance);

    Bitmap& mTarget;
};

} // namespace engine
