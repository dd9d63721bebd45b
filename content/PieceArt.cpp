/*
 * Paints the board's pictures in code: pieces, boss animals, goal and booster icons, and the
 * overlays laid on tiles. Each painter function makes its own bitmap, draws into it from back to
 * front and returns it, so the order of the calls is what puts rims, bodies and highlights in
 * their places. Outlines are often made by drawing a darker or paler shape first and a slightly
 * smaller one on top. Nothing is kept between calls; the piece colours come from the shared
 * PIECE_BASE table. Most coordinates are literals for a 128 px square.
 */
#include "content/ArtPainters.h"

#include "engine/render/Painter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

using namespace engine;

namespace content::Art::Draw {

namespace {

constexpr float PI = std::numbers::pi_v<float>;

constexpr int PIECE_SIZE = 128;

// Samples a closed heart curve at 48 steps of 7.5 degrees. The curve is 16 units wide to each
// side, so dividing by 16.5 keeps it just inside r: at r = 57 the half width is about 55 px.
std::vector<DrawPoint> HeartPoints(float m, float r) {
    std::vector<DrawPoint> points;
    const float scale = r / 16.5f;
    for (int i = 0; i < 48; ++i) {
        const float t = i * 2 * PI / 48;
        const float x = 16 * std::pow(std::sin(t), 3.0f);
        // At t = 0 this gives 13 - 5 - 2 - 1 = 5, the notch between the lobes; at half a turn it
        // gives -17, the lower tip.
        const float y =
            13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        // Image y runs down; the heart's middle is 2.5 units below its origin.
        points.emplace_back(m + x * scale, m - (y + 2.5f) * scale);
    }
    return points;
}

// Lists the twelve corners clockwise from the top arm's left one. The arms' outer corners lie
// about 0.995 r from the centre, so the plus just fits a circle of radius r.
std::vector<DrawPoint> PlusPoints(float m, float r) {
    const float a = r * 0.38f;
    const float l = r * 0.92f;
    return {DrawPoint(m - a, m - l), DrawPoint(m + a, m - l), DrawPoint(m + a, m - a),
            DrawPoint(m + l, m - a), DrawPoint(m + l, m + a), DrawPoint(m + a, m + a),
            DrawPoint(m + a, m + l), DrawPoint(m - a, m + l), DrawPoint(m - a, m + a),
            DrawPoint(m - l, m + a), DrawPoint(m - l, m - a), DrawPoint(m - a, m - a)};
}

/// One piece outline at a given size around the image centre: the same outline serves for the
/// shadow, the rim, the body and the inner facet. No two outlines are alike.
void FillShape(Painter& p, int type, float m, float r, const Paint& paint) {
    // Types 0 to 4 have their own case and 5 falls to the default, so a further piece type would
    // come out as a triangle until it gets a case here.
    switch (type) {
    case 0: // star
        p.FillStar(m, m + r * 0.06f, r, r * 0.5f, 5, 0, paint);
        break;
    case 1: // round
        p.FillCircle(m, m, r * 0.9f, paint);
        break;
    case 2: // heart
        p.FillPolygon(HeartPoints(m, r), paint);
        break;
    case 3: // cross
        p.FillPolygon(PlusPoints(m, r), paint);
        break;
    case 4: // diamond
        p.FillRegularPolygon(m, m, r, 4, 0, paint);
        break;
    default: // triangle
        // The shift down is a share of r, so the layers of a piece do not share one centre: it is
        // about 9 px at r = 57 but 4.8 px at r = 30. The star does the same with a smaller share.
        p.FillRegularPolygon(m, m + r * 0.16f, r * 1.04f, 3, 0, paint);
        break;
    }
}

} // namespace

// The type must be an index of PIECE_BASE, as its colour is looked up first. The same outline is
// then painted at radii 60, 57, 51 and 30, each layer leaving an edge of the one below in view.
Bitmap Piece(int type) {
    const Color c = PIECE_BASE[type];
    Bitmap image(PIECE_SIZE, PIECE_SIZE);
    Painter p(image);
    const float m = PIECE_SIZE / 2.0f;
    // Soft shadow, dark rim, body lit from above, a lighter facet and a gloss spot.
    FillShape(p, type, m + 1, 60,
              Paint::Radial(m, m + 6, 62, Color(0, 0, 0, 0.45f), Color(0, 0, 0, 0)));
    FillShape(p, type, m, 57, Paint::Solid(Scaled(c, 0.42f)));
    // Gradient ends are image coordinates, not relative to the shape, so the light falls at the
    // same height on every piece type.
    FillShape(p, type, m, 51, Paint::Linear(0, 14, Lighter(c, 0.45f), 0, 118, Scaled(c, 0.8f)));
    FillShape(p, type, m, 30,
              Paint::Linear(0, 30, Lighter(c, 0.7f).WithAlpha(0.8f), 0, 100,
                            Lighter(c, 0.1f).WithAlpha(0.35f)));
    // The gradient fades out over 16 px, the ellipse's half width, so the spot melts away at the
    // sides, while its upper and lower edges, 9 px out, are still partly white.
    p.FillEllipse(m - 14, m - 22, 16, 9,
                  Paint::Radial(m - 14, m - 22, 16, Color::White().WithAlpha(0.9f),
                                Color::White().WithAlpha(0)));
    return image;
}

// Iris and pupil share a centre a little right of and below the white's, so two eyes drawn with
// this look the same way. The iris reaches about 0.8 r from the middle and so stays inside the
// white. The glint goes last, or the iris would cover part of it.
void Eye(Painter& p, float x, float y, float r, Color iris) {
    p.FillCircle(x, y, r, Paint::Solid(Color::White()));
    p.FillCircle(x + r * 0.15f, y + r * 0.1f, r * 0.62f, Paint::Solid(iris));
    p.FillCircle(x + r * 0.15f, y + r * 0.1f, r * 0.32f, Paint::Solid(Color::Black()));
    p.FillCircle(x - r * 0.2f, y - r * 0.3f, r * 0.22f, Paint::Solid(Color::White()));
}

/// The three animals of the boss levels: a bunny, a cat and a bear, each on a glowing disc so
/// they stand out from the gems.
Bitmap Animal(int kind) {
    Bitmap image(PIECE_SIZE, PIECE_SIZE);
    Painter p(image);
    const Color glow[ANIMALS] = {Color::FromBytes(190, 230, 255), Color::FromBytes(255, 120, 230),
                                 Color::FromBytes(255, 210, 120)};
    // The glow is fully clear at the disc's edge, so no hard rim shows. The kind must be 0 to 2,
    // as it indexes the table above.
    p.FillCircle(64, 66, 62,
                 Paint::Radial(64, 66, 62, glow[kind].WithAlpha(0.75f), glow[kind].WithAlpha(0)));
    const Color ink = Color::FromBytes(30, 20, 40);
    switch (kind) {
    case 0: { // white bunny: long ears
        const Color fur = Color::FromBytes(250, 250, 255);
        const Color pink = Color::FromBytes(255, 160, 190);
        // Ears come before the head, which then hides their lower ends: they reach down to y = 64
        // and the head starts at 38. The larger grey ellipse leaves a 3 px outline around the fur.
        for (float x : {44.0f, 84.0f}) {
            p.FillEllipse(x, 34, 14, 30, Paint::Solid(Color::FromBytes(200, 205, 225)));
            p.FillEllipse(x, 34, 11, 27, Paint::Solid(fur));
            p.FillEllipse(x, 38, 5, 18, Paint::Solid(pink));
        }
        p.FillCircle(64, 78, 40, Paint::Solid(Color::FromBytes(200, 205, 225)));
        p.FillCircle(64, 78, 37,
                     Paint::Linear(0, 44, fur, 0, 116, Color::FromBytes(215, 220, 240)));
        Eye(p, 50, 74, 9, Color::FromBytes(90, 150, 255));
        Eye(p, 78, 74, 9, Color::FromBytes(90, 150, 255));
        p.FillEllipse(64, 90, 6, 4, Paint::Solid(pink));
        p.StrokeLine(64, 94, 64, 100, 2.5f, Paint::Solid(ink));
        break;
    }
    case 1: { // magenta cat: pointed ears and whiskers
        const Color fur = Color::FromBytes(225, 60, 190);
        const Color dark = Color::FromBytes(140, 20, 120);
        const std::array<DrawPoint, 3> left = {DrawPoint(24, 62), DrawPoint(30, 14),
                                               DrawPoint(58, 42)};
        const std::array<DrawPoint, 3> right = {DrawPoint(104, 62), DrawPoint(98, 14),
                                                DrawPoint(70, 42)};
        p.FillPolygon(left, Paint::Solid(dark));
        p.FillPolygon(right, Paint::Solid(dark));
        // Covers the ears' inner and outer base corners, which lie within its 42 px radius, so
        // they seem to grow out of the head.
        p.FillCircle(64, 74, 42, Paint::Solid(dark));
        p.FillCircle(64, 74, 39, Paint::Linear(0, 36, Lighter(fur, 0.3f), 0, 114, fur));
        Eye(p, 49, 70, 10, Color::FromBytes(170, 240, 80));
        Eye(p, 79, 70, 10, Color::FromBytes(170, 240, 80));
        // The half turn flips the triangle against the one used for the piece, which is drawn at
        // rotation 0.
        p.FillRegularPolygon(64, 88, 5, 3, PI, Paint::Solid(Color::FromBytes(255, 190, 220)));
        for (float dy : {-4.0f, 3.0f}) {
            // Doubling dy at the outer end makes the whiskers fan out: they start at y 88 and 95,
            // 7 px apart, and end at 80 and 94, 14 px apart.
            p.StrokeLine(44, 92 + dy, 20, 88 + dy * 2, 2, Paint::Solid(Color::White()));
            p.StrokeLine(84, 92 + dy, 108, 88 + dy * 2, 2, Paint::Solid(Color::White()));
        }
        break;
    }
    default: { // black bear: round ears and a light muzzle
        const Color fur = Color::FromBytes(55, 50, 65);
        const Color rim = Color::FromBytes(150, 140, 170);
        for (float x : {30.0f, 98.0f}) {
            // The fur is nearly black, so a pale rim is laid under the ears and the head to keep
            // the outline readable.
            p.FillCircle(x, 36, 18, Paint::Solid(rim));
            p.FillCircle(x, 36, 15, Paint::Solid(fur));
            p.FillCircle(x, 36, 7, Paint::Solid(Color::FromBytes(120, 100, 120)));
        }
        p.FillCircle(64, 72, 45, Paint::Solid(rim));
        p.FillCircle(64, 72, 42, Paint::Linear(0, 30, Lighter(fur, 0.2f), 0, 114, fur));
        p.FillEllipse(64, 92, 20, 15, Paint::Solid(Color::FromBytes(225, 205, 180)));
        p.FillEllipse(64, 85, 8, 5, Paint::Solid(ink));
        Eye(p, 46, 64, 8, Color::FromBytes(255, 170, 60));
        Eye(p, 82, 64, 8, Color::FromBytes(255, 170, 60));
        break;
    }
    }
    return image;
}

/// The goal that counts every cleared piece: the six colours around a white star.
Bitmap MatchAny() {
    Bitmap image(PIECE_SIZE, PIECE_SIZE);
    Painter p(image);
    p.FillCircle(64, 64, 62, Paint::Solid(Color::FromBytes(40, 30, 90, 230)));
    p.StrokeRing(64, 64, 58, 4, Paint::Solid(Color::FromBytes(200, 190, 255)));
    for (int i = 0; i < PIECE_COLOURS; ++i) {
        // Starts straight up, as image y runs down, and goes clockwise: colour 0 sits at (64, 26),
        // and with six colours the next is 60 degrees on, near (97, 45).
        const float a = -PI / 2 + i * 2 * PI / PIECE_COLOURS;
        const float x = 64 + std::cos(a) * 38;
        const float y = 64 + std::sin(a) * 38;
        p.FillCircle(x, y, 13, Paint::Solid(Scaled(PIECE_BASE[i], 0.5f)));
        p.FillCircle(x, y, 11, Paint::Solid(PIECE_BASE[i]));
    }
    p.FillStar(64, 66, 24, 11, 5, 0, Paint::Solid(Color::White()));
    return image;
}

Bitmap Highlight(Color color) {
    Bitmap image(PIECE_SIZE, PIECE_SIZE);
    Painter p(image);
    // Clear in the middle and strongest towards the corners, so the piece under it stays visible.
    // Fading to the same colour with alpha 0 keeps the tint even.
    p.FillRoundedRect(4, 4, 120, 120, 30,
                      Paint::Radial(64, 64, 84, color.WithAlpha(0), color.WithAlpha(0.35f)));
    p.StrokeRoundedRect(6, 6, 116, 116, 28, 6, Paint::Solid(color));
    return image;
}

Bitmap Sheen() {
    // Half the size of the other pictures here, so everything is centred on 32.
    Bitmap image(64, 64);
    Painter p(image);
    p.FillCircle(
        32, 32, 30,
        Paint::Radial(32, 32, 30, Color::White().WithAlpha(0.7f), Color::White().WithAlpha(0)));
    p.FillStar(32, 32, 28, 3, 4, 0, Paint::Solid(Color::White().WithAlpha(0.95f)));
    return image;
}

/// The three booster kinds on a tile: a row arrow, a column arrow and a burst.
Bitmap BoosterIcon(int kind) {
    Bitmap image(128, 128);
    Painter p(image);
    const Color tile[BOOSTER_KINDS] = {Color::FromBytes(255, 140, 40),
                                       Color::FromBytes(60, 170, 255),
                                       Color::FromBytes(200, 80, 255)};
    p.FillRoundedRect(4, 4, 120, 120, 30, Paint::Solid(Scaled(tile[kind], 0.5f)));
    p.FillRoundedRect(8, 8, 112, 112, 26,
                      Paint::Linear(0, 8, Lighter(tile[kind], 0.35f), 0, 120, tile[kind]));
    const Paint white = Paint::Solid(Color::White());
    // The burst is finished here; the code below deals with just the two arrows.
    if (kind == 2) {
        p.FillStar(64, 66, 46, 20, 8, 0, white);
        p.FillCircle(64, 66, 16, Paint::Solid(tile[kind]));
        return image;
    }
    // A double-headed arrow, across for the row and upright for the column.
    const auto point = [kind](float along, float across) {
        // Swapping the two offsets turns the arrow: point(-50, 0) is (14, 64) for the row and (64,
        // 14) for the column.
        return kind == 0 ? DrawPoint(64 + along, 64 + across) : DrawPoint(64 + across, 64 + along);
    };
    const std::array<DrawPoint, 3> head1 = {point(-50, 0), point(-24, -22), point(-24, 22)};
    const std::array<DrawPoint, 3> head2 = {point(50, 0), point(24, -22), point(24, 22)};
    p.FillPolygon(head1, white);
    p.FillPolygon(head2, white);
    // The shaft runs 2 px past the bases of the heads, which lie at 24, so no seam shows between
    // them.
    const DrawPoint a = point(-26, 0);
    const DrawPoint b = point(26, 0);
    p.StrokeLine(a.x, a.y, b.x, b.y, 14, white);
    return image;
}

Bitmap Cage() {
    Bitmap image(128, 128);
    Painter p(image);
    // One gradient spans the whole image from left to right, so each upright bar takes its shade
    // from its x position.
    const Paint bar = Paint::Linear(0, 0, Color::FromBytes(230, 235, 250), 128, 0,
                                    Color::FromBytes(120, 130, 160));
    p.StrokeRoundedRect(8, 8, 112, 112, 18, 8, bar);
    for (int i = 1; i < 4; ++i) {
        // Bars stand at x = 36, 64 and 92, splitting the 112 px frame into four equal parts.
        p.StrokeLine(8 + i * 28.0f, 10, 8 + i * 28.0f, 118, 6, bar);
    }
    p.FillCircle(64, 64, 10, Paint::Solid(Color::FromBytes(255, 200, 40)));
    return image;
}

} // namespace content::Art::Draw
