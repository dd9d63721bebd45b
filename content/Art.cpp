#include "content/Art.h"

#include "engine/render/Painter.h"
#include "engine/render/SpriteAtlas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

using namespace engine;

namespace content::Art {

namespace {

constexpr int PIECE_SIZE = 128;
constexpr float PI = std::numbers::pi_v<float>;

const std::array<Color, PIECE_COLOURS> PIECE_BASE = {
    Color::FromBytes(255, 200, 40),  // YELLOW
    Color::FromBytes(50, 120, 250),  // BLUE
    Color::FromBytes(235, 55, 70),   // RED
    Color::FromBytes(60, 200, 90),   // GREEN
    Color::FromBytes(165, 168, 185), // GREY
    Color::FromBytes(40, 220, 230),  // CYAN
};

Color Scaled(Color c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

Color Lighter(Color c, float t) {
    return Color::Lerp(c, Color::White(), t);
}

std::vector<DrawPoint> HeartPoints(float m, float r) {
    std::vector<DrawPoint> points;
    const float scale = r / 16.5f;
    for (int i = 0; i < 48; ++i) {
        const float t = i * 2 * PI / 48;
        const float x = 16 * std::pow(std::sin(t), 3.0f);
        const float y =
            13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        // Image y runs down; the heart's middle is 2.5 units below its origin.
        points.emplace_back(m + x * scale, m - (y + 2.5f) * scale);
    }
    return points;
}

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
        p.FillRegularPolygon(m, m + r * 0.16f, r * 1.04f, 3, 0, paint);
        break;
    }
}

Bitmap Piece(int type) {
    const Color c = PIECE_BASE[type];
    Bitmap image(PIECE_SIZE, PIECE_SIZE);
    Painter p(image);
    const float m = PIECE_SIZE / 2.0f;
    // Soft shadow, dark rim, body lit from above, a lighter facet and a gloss spot.
    FillShape(p, type, m + 1, 60,
              Paint::Radial(m, m + 6, 62, Color(0, 0, 0, 0.45f), Color(0, 0, 0, 0)));
    FillShape(p, type, m, 57, Paint::Solid(Scaled(c, 0.42f)));
    FillShape(p, type, m, 51, Paint::Linear(0, 14, Lighter(c, 0.45f), 0, 118, Scaled(c, 0.8f)));
    FillShape(p, type, m, 30,
              Paint::Linear(0, 30, Lighter(c, 0.7f).WithAlpha(0.8f), 0, 100,
                            Lighter(c, 0.1f).WithAlpha(0.35f)));
    p.FillEllipse(m - 14, m - 22, 16, 9,
                  Paint::Radial(m - 14, m - 22, 16, Color::White().WithAlpha(0.9f),
                                Color::White().WithAlpha(0)));
    return image;
}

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
    p.FillCircle(64, 66, 62,
                 Paint::Radial(64, 66, 62, glow[kind].WithAlpha(0.75f), glow[kind].WithAlpha(0)));
    const Color ink = Color::FromBytes(30, 20, 40);
    switch (kind) {
    case 0: { // white bunny: long ears
        const Color fur = Color::FromBytes(250, 250, 255);
        const Color pink = Color::FromBytes(255, 160, 190);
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
        p.FillCircle(64, 74, 42, Paint::Solid(dark));
        p.FillCircle(64, 74, 39, Paint::Linear(0, 36, Lighter(fur, 0.3f), 0, 114, fur));
        Eye(p, 49, 70, 10, Color::FromBytes(170, 240, 80));
        Eye(p, 79, 70, 10, Color::FromBytes(170, 240, 80));
        p.FillRegularPolygon(64, 88, 5, 3, PI, Paint::Solid(Color::FromBytes(255, 190, 220)));
        for (float dy : {-4.0f, 3.0f}) {
            p.StrokeLine(44, 92 + dy, 20, 88 + dy * 2, 2, Paint::Solid(Color::White()));
            p.StrokeLine(84, 92 + dy, 108, 88 + dy * 2, 2, Paint::Solid(Color::White()));
        }
        break;
    }
    default: { // black bear: round ears and a light muzzle
        const Color fur = Color::FromBytes(55, 50, 65);
        const Color rim = Color::FromBytes(150, 140, 170);
        for (float x : {30.0f, 98.0f}) {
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
    p.FillRoundedRect(4, 4, 120, 120, 30,
                      Paint::Radial(64, 64, 84, color.WithAlpha(0), color.WithAlpha(0.35f)));
    p.StrokeRoundedRect(6, 6, 116, 116, 28, 6, Paint::Solid(color));
    return image;
}

Bitmap Sheen() {
    Bitmap image(64, 64);
    Painter p(image);
    p.FillCircle(
        32, 32, 30,
        Paint::Radial(32, 32, 30, Color::White().WithAlpha(0.7f), Color::White().WithAlpha(0)));
    p.FillStar(32, 32, 28, 3, 4, 0, Paint::Solid(Color::White().WithAlpha(0.95f)));
    return image;
}

/// The board's plate with a checker of the 7 x 7 cells; one texture, stretched over the board.
Bitmap Plate() {
    constexpr int SIZE = 448;
    constexpr float CELL = SIZE / 7.0f;
    Bitmap image(SIZE, SIZE);
    Painter p(image);
    p.FillRoundedRect(0, 0, SIZE, SIZE, 22, Paint::Solid(Color::FromBytes(130, 150, 255, 110)));
    p.FillRoundedRect(3, 3, SIZE - 6, SIZE - 6, 20,
                      Paint::Linear(0, 0, Color::FromBytes(30, 26, 80, 230), 0, SIZE,
                                    Color::FromBytes(14, 12, 42, 240)));
    for (int row = 0; row < 7; ++row) {
        for (int col = 0; col < 7; ++col) {
            const Color cell = (row + col) % 2 == 0 ? Color::FromBytes(150, 160, 255, 40)
                                                    : Color::FromBytes(150, 160, 255, 20);
            p.FillRoundedRect(col * CELL + 3, row * CELL + 3, CELL - 6, CELL - 6, 10,
                              Paint::Solid(cell));
        }
    }
    return image;
}

Bitmap Sky() {
    Bitmap image(16, 256);
    Painter(image).FillRect(
        0, 0, 16, 256,
        Paint::Linear(0, 0, Color::FromBytes(8, 6, 28), 0, 256, Color::FromBytes(40, 18, 74)));
    return image;
}

Bitmap Nebula() {
    Bitmap image(256, 256);
    Painter(image).FillCircle(
        128, 128, 127,
        Paint::Radial(128, 128, 127, Color::White().WithAlpha(0.55f), Color::White().WithAlpha(0)));
    return image;
}

Bitmap Star() {
    Bitmap image(32, 32);
    Painter p(image);
    p.FillCircle(
        16, 16, 15,
        Paint::Radial(16, 16, 15, Color::White().WithAlpha(0.8f), Color::White().WithAlpha(0)));
    p.FillStar(16, 16, 15, 2.5f, 4, 0, Paint::Solid(Color::White()));
    return image;
}

Bitmap Planet(int index) {
    struct Look {
        Color light, dark, glow;
        bool ring;
    };
    const Look looks[PLANETS] = {
        {Color::FromBytes(255, 175, 120), Color::FromBytes(130, 40, 120),
         Color::FromBytes(255, 140, 110), true},
        {Color::FromBytes(150, 230, 255), Color::FromBytes(40, 60, 160),
         Color::FromBytes(100, 180, 255), false},
        {Color::FromBytes(170, 255, 150), Color::FromBytes(20, 110, 90),
         Color::FromBytes(120, 255, 170), true},
    };
    const Look& look = looks[index % PLANETS];
    Bitmap image(256, 256);
    Painter p(image);
    const float m = 128;
    p.FillCircle(m, m, 126,
                 Paint::Radial(m, m, 126, look.glow.WithAlpha(0.45f), look.glow.WithAlpha(0)));
    p.FillCircle(m, m, 80, Paint::Linear(70, 50, look.light, 190, 200, look.dark));
    for (int band = 0; band < 3; ++band) {
        const float y = m - 40 + band * 34;
        const float half = std::sqrt(std::max(0.0f, 80.0f * 80.0f - (y - m) * (y - m))) - 5;
        p.FillRoundedRect(m - half, y - 5, half * 2, 10, 5,
                          Paint::Solid(Color::White().WithAlpha(0.22f)));
    }
    p.FillCircle(m + 28, m + 28, 100,
                 Paint::Radial(m + 48, m + 48, 100, Color(0.05f, 0.0f, 0.12f, 0.6f),
                               Color(0.05f, 0.0f, 0.12f, 0.0f)));
    if (look.ring) {
        p.StrokeRing(m, m, 112, 5, Paint::Solid(look.light.WithAlpha(0.5f)));
    }
    return image;
}

/// A little rocket flying to the left, with a flame behind it. Painted large: the goal pick-up
/// shows it big.
Bitmap Ship() {
    constexpr float K = 2; // drawn on a 128 x 64 grid, painted at twice that
    Bitmap image(256, 128);
    Painter p(image);
    const auto at = [](float x, float y) { return DrawPoint(x * K, y * K); };
    p.FillEllipse(112 * K, 32 * K, 16 * K, 9 * K,
                  Paint::Radial(104 * K, 32 * K, 24 * K, Color::FromBytes(255, 230, 120),
                                Color::FromBytes(255, 90, 40, 0)));
    const std::array<DrawPoint, 3> finTop = {at(82, 22), at(104, 4), at(100, 26)};
    const std::array<DrawPoint, 3> finBottom = {at(82, 42), at(104, 60), at(100, 38)};
    p.FillPolygon(finTop, Paint::Solid(Color::FromBytes(235, 55, 70)));
    p.FillPolygon(finBottom, Paint::Solid(Color::FromBytes(235, 55, 70)));
    p.FillEllipse(62 * K, 32 * K, 44 * K, 15 * K,
                  Paint::Linear(0, 18 * K, Color::FromBytes(245, 245, 255), 0, 48 * K,
                                Color::FromBytes(150, 160, 200)));
    const std::array<DrawPoint, 3> nose = {at(4, 32), at(28, 21), at(28, 43)};
    p.FillPolygon(nose, Paint::Solid(Color::FromBytes(235, 55, 70)));
    p.FillCircle(50 * K, 32 * K, 8 * K, Paint::Solid(Color::FromBytes(40, 60, 140)));
    p.FillCircle(50 * K, 32 * K, 5 * K, Paint::Solid(Color::FromBytes(120, 220, 255)));
    return image;
}

Bitmap Panel() {
    Bitmap image(256, 96);
    Painter p(image);
    p.FillRoundedRect(0, 0, 256, 96, 40, Paint::Solid(Color::FromBytes(150, 170, 255, 110)));
    p.FillRoundedRect(3, 3, 250, 90, 37,
                      Paint::Linear(0, 0, Color::FromBytes(36, 30, 92, 235), 0, 96,
                                    Color::FromBytes(16, 12, 48, 235)));
    return image;
}

Bitmap Pill(Color color) {
    Bitmap image(128, 48);
    Painter p(image);
    p.FillRoundedRect(0, 0, 128, 48, 24, Paint::Solid(Scaled(color, 0.55f)));
    p.FillRoundedRect(2, 2, 124, 44, 22, Paint::Linear(0, 0, Lighter(color, 0.35f), 0, 48, color));
    return image;
}

Bitmap Coin() {
    Bitmap image(128, 128);
    Painter p(image);
    p.FillCircle(64, 64, 60, Paint::Solid(Color::FromBytes(170, 110, 10)));
    p.FillCircle(64, 64, 54,
                 Paint::Linear(0, 12, Color::FromBytes(255, 235, 120), 0, 116,
                               Color::FromBytes(230, 160, 20)));
    p.StrokeRing(64, 64, 40, 5, Paint::Solid(Color::FromBytes(200, 130, 10)));
    p.FillStar(64, 66, 26, 12, 5, 0, Paint::Solid(Color::FromBytes(255, 250, 200)));
    return image;
}

Bitmap Spark() {
    Bitmap image(32, 32);
    Painter p(image);
    p.FillCircle(
        16, 16, 15,
        Paint::Radial(16, 16, 15, Color::White().WithAlpha(0.6f), Color::White().WithAlpha(0)));
    p.FillStar(16, 16, 15, 3, 4, PI / 4, Paint::Solid(Color::White()));
    return image;
}

Bitmap Dot() {
    Bitmap image(32, 32);
    Painter(image).FillCircle(
        16, 16, 15, Paint::Radial(16, 16, 15, Color::White(), Color::White().WithAlpha(0)));
    return image;
}

/// Confetti: four coloured bits, so one spinning particle shows several colours.
Bitmap Confetti() {
    Bitmap image(24, 24);
    Painter p(image);
    const Color colours[4] = {PIECE_BASE[0], PIECE_BASE[2], PIECE_BASE[1], PIECE_BASE[3]};
    for (int i = 0; i < 4; ++i) {
        p.FillRect((i % 2) * 12.0f, (i / 2) * 12.0f, 12, 12, Paint::Solid(colours[i]));
    }
    return image;
}

Bitmap Puff() {
    Bitmap image(64, 64);
    Painter p(image);
    for (const auto& [x, y, r] :
         {std::array<float, 3>{26, 34, 20}, std::array<float, 3>{40, 28, 18},
          std::array<float, 3>{36, 42, 16}}) {
        p.FillCircle(
            x, y, r,
            Paint::Radial(x, y, r, Color::White().WithAlpha(0.7f), Color::White().WithAlpha(0)));
    }
    return image;
}

/// A thin glowing beam, across (a booster's row) or upright (its column).
Bitmap Beam(bool across) {
    const int w = across ? 256 : 16;
    const int h = across ? 16 : 256;
    Bitmap image(w, h);
    Painter p(image);
    p.FillEllipse(w / 2.0f, h / 2.0f, w / 2.0f - 1, h / 2.0f - 1,
                  Paint::Radial(w / 2.0f, h / 2.0f, std::max(w, h) / 2.0f, Color::White(),
                                Color::White().WithAlpha(0.2f)));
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
    if (kind == 2) {
        p.FillStar(64, 66, 46, 20, 8, 0, white);
        p.FillCircle(64, 66, 16, Paint::Solid(tile[kind]));
        return image;
    }
    // A double-headed arrow, across for the row and upright for the column.
    const auto point = [kind](float along, float across) {
        return kind == 0 ? DrawPoint(64 + along, 64 + across) : DrawPoint(64 + across, 64 + along);
    };
    const std::array<DrawPoint, 3> head1 = {point(-50, 0), point(-24, -22), point(-24, 22)};
    const std::array<DrawPoint, 3> head2 = {point(50, 0), point(24, -22), point(24, 22)};
    p.FillPolygon(head1, white);
    p.FillPolygon(head2, white);
    const DrawPoint a = point(-26, 0);
    const DrawPoint b = point(26, 0);
    p.StrokeLine(a.x, a.y, b.x, b.y, 14, white);
    return image;
}

Bitmap Tile() {
    Bitmap image(128, 128);
    Painter(image).FillRoundedRect(4, 4, 120, 120, 30, Paint::Solid(Color::White()));
    return image;
}

Bitmap Window() {
    Bitmap image(256, 256);
    Painter p(image);
    p.FillRoundedRect(0, 0, 256, 256, 36, Paint::Solid(Color::FromBytes(170, 180, 255, 200)));
    p.FillRoundedRect(5, 5, 246, 246, 32,
                      Paint::Linear(0, 0, Color::FromBytes(50, 40, 120, 250), 0, 256,
                                    Color::FromBytes(20, 14, 60, 250)));
    return image;
}

/// Rays from the centre, spun slowly behind the level-complete window.
Bitmap Stripes() {
    Bitmap image(256, 256);
    Painter p(image);
    constexpr int RAYS = 12;
    for (int i = 0; i < RAYS; ++i) {
        const float a0 = i * 2 * PI / RAYS;
        const float a1 = a0 + PI / RAYS;
        const std::array<DrawPoint, 3> ray = {
            DrawPoint(128, 128), DrawPoint(128 + std::cos(a0) * 180, 128 + std::sin(a0) * 180),
            DrawPoint(128 + std::cos(a1) * 180, 128 + std::sin(a1) * 180)};
        p.FillPolygon(ray, Paint::Radial(128, 128, 128, Color::FromBytes(255, 230, 140, 150),
                                         Color::FromBytes(255, 230, 140, 0)));
    }
    return image;
}

Bitmap Cage() {
    Bitmap image(128, 128);
    Painter p(image);
    const Paint bar = Paint::Linear(0, 0, Color::FromBytes(230, 235, 250), 128, 0,
                                    Color::FromBytes(120, 130, 160));
    p.StrokeRoundedRect(8, 8, 112, 112, 18, 8, bar);
    for (int i = 1; i < 4; ++i) {
        p.StrokeLine(8 + i * 28.0f, 10, 8 + i * 28.0f, 118, 6, bar);
    }
    p.FillCircle(64, 64, 10, Paint::Solid(Color::FromBytes(255, 200, 40)));
    return image;
}

/// The boss: a flying saucer with a grumpy pilot.
Bitmap Boss() {
    Bitmap image(256, 192);
    Painter p(image);
    p.FillEllipse(128, 84, 56, 52, Paint::Solid(Color::FromBytes(140, 230, 255, 120)));
    p.FillCircle(128, 92, 34, Paint::Solid(Color::FromBytes(110, 220, 90)));
    Eye(p, 114, 86, 11, Color::FromBytes(255, 60, 60));
    Eye(p, 142, 86, 11, Color::FromBytes(255, 60, 60));
    p.StrokeLine(100, 70, 124, 78, 5, Paint::Solid(Color::FromBytes(30, 60, 20)));
    p.StrokeLine(156, 70, 132, 78, 5, Paint::Solid(Color::FromBytes(30, 60, 20)));
    p.FillEllipse(128, 136, 124, 34,
                  Paint::Linear(0, 102, Color::FromBytes(200, 205, 230), 0, 170,
                                Color::FromBytes(90, 95, 130)));
    for (int i = 0; i < 5; ++i) {
        p.FillCircle(48 + i * 40.0f, 140, 8, Paint::Solid(Color::FromBytes(255, 220, 80)));
    }
    return image;
}

struct Painted {
    std::vector<std::shared_ptr<Sprite>> sprites;
};

Painted& Store() {
    static Painted painted;
    return painted;
}

void PaintInto(Painted& painted) {
    SpriteAtlas atlas("content");
    for (int type = 0; type < PIECE_COLOURS; ++type) {
        atlas.Add(PieceName(type), Piece(type));
    }
    for (int kind = 0; kind < ANIMALS; ++kind) {
        atlas.Add(PieceName(PIECE_COLOURS + kind), Animal(kind));
    }
    atlas.Add(MATCH_ANY, MatchAny());
    atlas.Add(HIGHLIGHT_PARTNER, Highlight(Color::FromBytes(120, 240, 255)));
    atlas.Add(HIGHLIGHT_PRESSED, Highlight(Color::FromBytes(255, 230, 120)));
    atlas.Add(SHEEN, Sheen());
    atlas.Add(STAR, Star());
    atlas.Add(COIN, Coin());
    atlas.Add(SPARK, Spark());
    atlas.Add(DOT, Dot());
    atlas.Add(SQUARE, Confetti());
    atlas.Add(PUFF, Puff());
    atlas.Add(CAGE, Cage());
    atlas.Add(TILE, Tile());
    for (int kind = 0; kind < BOOSTER_KINDS; ++kind) {
        atlas.Add(BoosterName(kind), BoosterIcon(kind));
    }
    painted.sprites = atlas.Build();
    // What is drawn much larger than painted gets a texture of its own: magnified regions of an
    // atlas are sampled from the wrong place by the software renderer of headless captures.
    const auto single = [&](const std::string& name, Bitmap image) {
        painted.sprites.push_back(
            Sprite::FromTexture(Texture::Create(std::move(image), name), name));
    };
    single(BOARD_PLATE, Plate());
    single(SKY, Sky());
    single(NEBULA, Nebula());
    for (int i = 0; i < PLANETS; ++i) {
        single(PlanetName(i), Planet(i));
    }
    single(SHIP, Ship());
    single(PILL, Pill(Color::FromBytes(90, 200, 110)));
    single(BUTTON, Pill(Color::FromBytes(255, 170, 40)));
    single(PANEL, Panel());
    single(TRAY, Panel());
    single(WINDOW, Window());
    single(STRIPES, Stripes());
    single(BOSS, Boss());
    single(BEAM_H, Beam(true));
    single(BEAM_V, Beam(false));
    // Planets are drawn by sprite renderers, whose size is the sprite's in units: one unit per
    // canvas pixel at scale one.
    for (int i = 0; i < PLANETS; ++i) {
        for (const auto& sprite : painted.sprites) {
            if (sprite->name == PlanetName(i)) {
                sprite->pixelsPerUnit = 1.0f;
            }
        }
    }
}

} // namespace

std::string PieceName(int type) {
    static const char* const NAMES[PIECE_COLOURS + ANIMALS] = {
        "piece_yellow", "piece_blue",   "piece_red",      "piece_green", "piece_grey",
        "piece_cyan",   "animal_white", "animal_magenta", "animal_black"};
    return type >= 0 && type < PIECE_COLOURS + ANIMALS ? NAMES[type] : std::string();
}

std::string PlanetName(int index) {
    return "planet_" + std::to_string(index);
}

std::string BoosterName(int type) {
    static const char* const NAMES[BOOSTER_KINDS] = {"booster_row", "booster_col", "booster_all"};
    return type >= 0 && type < BOOSTER_KINDS ? NAMES[type] : std::string();
}

void PaintAll() {
    Painted& painted = Store();
    if (painted.sprites.empty()) {
        PaintInto(painted);
    }
    for (const auto& sprite : painted.sprites) {
        SpriteRegistry::Main().Add(sprite);
    }
}

std::shared_ptr<Sprite> Get(const std::string& name) {
    PaintAll();
    for (const auto& sprite : Store().sprites) {
        if (sprite->name == name) {
            return sprite;
        }
    }
    return nullptr;
}

} // namespace content::Art
