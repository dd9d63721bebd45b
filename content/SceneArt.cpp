/*
 * Paints the scene's fixed pictures in code: a function makes a bitmap of a set size, lays shapes
 * on it with a Painter and returns it by value. Nothing is kept between calls, so they can run
 * alone and in any order. Within a function the order does matter, because later shapes cover
 * earlier ones. Coordinates are the bitmap's own pixels, with y growing downwards. Glows fade to
 * the same colour at alpha zero, which keeps their rims from darkening.
 */
#include "content/ArtPainters.h"

#include "board/BoardSize.h"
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

} // namespace

/// The board's plate with a checker of the 7 x 7 cells; one texture, stretched over the board.
Bitmap Plate() {
    constexpr int SIZE = 448;
    // 448 / 7 gives cells of 64 pixels. The same length serves as the row height, so the checker
    // fills the square plate only while the board has as many rows as columns.
    constexpr float CELL = SIZE / static_cast<float>(BOARD_COLUMNS);
    Bitmap image(SIZE, SIZE);
    Painter p(image);
    p.FillRoundedRect(0, 0, SIZE, SIZE, 22, Paint::Solid(Color::FromBytes(130, 150, 255, 110)));
    // Inset by 3 pixels, so what stays uncovered of the paler fill below becomes the border.
    p.FillRoundedRect(3, 3, SIZE - 6, SIZE - 6, 20,
                      Paint::Linear(0, 0, Color::FromBytes(30, 26, 80, 230), 0, SIZE,
                                    Color::FromBytes(14, 12, 42, 240)));
    for (int row = 0; row < BOARD_ROWS; ++row) {
        for (int col = 0; col < BOARD_COLUMNS; ++col) {
            const Color cell = (row + col) % 2 == 0 ? Color::FromBytes(150, 160, 255, 40)
                                                    : Color::FromBytes(150, 160, 255, 20);
            // 3 pixels are left free on each side of a cell: column 1 runs from 67 to 125 and
            // column 2 starts at 131, a gap of 6.
            p.FillRoundedRect(col * CELL + 3, row * CELL + 3, CELL - 6, CELL - 6, 10,
                              Paint::Solid(cell));
        }
    }
    return image;
}

// The colour changes only from top to bottom, so 16 pixels of width are enough and stretching it
// sideways loses nothing.
Bitmap Sky() {
    Bitmap image(16, 256);
    Painter(image).FillRect(
        0, 0, 16, 256,
        Paint::Linear(0, 0, Color::FromBytes(8, 6, 28), 0, 256, Color::FromBytes(40, 18, 74)));
    return image;
}

// The glow reaches alpha zero at radius 127, one pixel inside the bitmap, so no square edge shows.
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
    // The index wraps round, PLANETS giving the first look again; it must not be negative, as the
    // remainder would then be negative too.
    const Look& look = looks[index % PLANETS];
    Bitmap image(256, 256);
    Painter p(image);
    const float m = 128;
    p.FillCircle(m, m, 126,
                 Paint::Radial(m, m, 126, look.glow.WithAlpha(0.45f), look.glow.WithAlpha(0)));
    p.FillCircle(m, m, 80, Paint::Linear(70, 50, look.light, 190, 200, look.dark));
    for (int band = 0; band < 3; ++band) {
        const float y = m - 40 + band * 34;
        // Half the disc's width at this height, less 5 so the band's ends stay inside the rim. The
        // first band is 40 above the centre: sqrt(6400 - 1600) is about 69, so it reaches 64 to
        // each side. The max keeps the root's argument from going negative if a band is moved off
        // the disc.
        const float half = std::sqrt(std::max(0.0f, 80.0f * 80.0f - (y - m) * (y - m))) - 5;
        p.FillRoundedRect(m - half, y - 5, half * 2, 10, 5,
                          Paint::Solid(Color::White().WithAlpha(0.22f)));
    }
    // The shade is darkest at (176, 176), about 68 from the centre and so just inside the disc's
    // radius of 80. It lies over the bands as well, which darkens them with the lower right side.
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
    // The flame goes first so that the hull covers its front: on the grid it starts at x = 96 and
    // the hull ends at 106. Its gradient runs out at 128, the picture's right edge.
    p.FillEllipse(112 * K, 32 * K, 16 * K, 9 * K,
                  Paint::Radial(104 * K, 32 * K, 24 * K, Color::FromBytes(255, 230, 120),
                                Color::FromBytes(255, 90, 40, 0)));
    // The fins mirror each other about y = 32. Their inner corners lie within the hull, which is
    // painted after them and hides the joints.
    const std::array<DrawPoint, 3> finTop = {at(82, 22), at(104, 4), at(100, 26)};
    const std::array<DrawPoint, 3> finBottom = {at(82, 42), at(104, 60), at(100, 38)};
    p.FillPolygon(finTop, Paint::Solid(Color::FromBytes(235, 55, 70)));
    p.FillPolygon(finBottom, Paint::Solid(Color::FromBytes(235, 55, 70)));
    p.FillEllipse(62 * K, 32 * K, 44 * K, 15 * K,
                  Paint::Linear(0, 18 * K, Color::FromBytes(245, 245, 255), 0, 48 * K,
                                Color::FromBytes(150, 160, 200)));
    // Painted after the hull to cover its rounded tip: at x = 28 the nose is 22 high and the hull
    // only about 19.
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
    // The corner radius shrinks by the same 3 pixels as the inset, from 40 to 37, so the border is
    // equally thick round the corners.
    p.FillRoundedRect(3, 3, 250, 90, 37,
                      Paint::Linear(0, 0, Color::FromBytes(36, 30, 92, 235), 0, 96,
                                    Color::FromBytes(16, 12, 48, 235)));
    return image;
}

Bitmap Pill(Color color) {
    Bitmap image(128, 48);
    Painter p(image);
    // A radius of 24 is half the height, which makes the ends full half circles. Rim and face both
    // derive from the one colour passed in.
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
    // The angle is in radians: an eighth of a turn puts these four points between those of Star.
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
        // i % 2 picks the column and the integer division i / 2 the row, so i = 2 lands at (0,
        // 12).
        p.FillRect((i % 2) * 12.0f, (i / 2) * 12.0f, 12, 12, Paint::Solid(colours[i]));
    }
    return image;
}

Bitmap Puff() {
    Bitmap image(64, 64);
    Painter p(image);
    // Three overlapping discs, given as x, y and radius, make the uneven outline; where they
    // overlap the puff is denser. Together they span 6 to 58 across and 10 to 58 down, clear of
    // the bitmap's edges.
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
    // The gradient's radius is half the long side, 128. Across the thickness the distance is at
    // most 7, so the beam stays nearly white there and dims only towards its two ends.
    p.FillEllipse(w / 2.0f, h / 2.0f, w / 2.0f - 1, h / 2.0f - 1,
                  Paint::Radial(w / 2.0f, h / 2.0f, std::max(w, h) / 2.0f, Color::White(),
                                Color::White().WithAlpha(0.2f)));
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
    // Drawn large on screen and turning: painted at a size whose edges stay smooth when stretched.
    constexpr int SIZE = 768;
    constexpr float M = SIZE / 2.0f;
    Bitmap image(SIZE, SIZE);
    Painter p(image);
    constexpr int RAYS = 12;
    for (int i = 0; i < RAYS; ++i) {
        // Each ray fills half of its 30 degree share: ray 0 covers 0 to 15 degrees and ray 1
        // starts at 30.
        const float a0 = i * 2 * PI / RAYS;
        const float a1 = a0 + PI / RAYS;
        // The outer corners are about 541 pixels out and the flat edge between them about 537,
        // while the gradient reaches alpha zero at 384. The rays thus fade out on a circle, and
        // neither that edge nor the bitmap's shows as they turn.
        const std::array<DrawPoint, 3> ray = {
            DrawPoint(M, M), DrawPoint(M + std::cos(a0) * M * 1.41f, M + std::sin(a0) * M * 1.41f),
            DrawPoint(M + std::cos(a1) * M * 1.41f, M + std::sin(a1) * M * 1.41f)};
        p.FillPolygon(ray, Paint::Radial(M, M, M, Color::FromBytes(255, 230, 140, 150),
                                         Color::FromBytes(255, 230, 140, 0)));
    }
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
    // The brows' inner ends are 8 pixels lower than the outer ones, which gives the scowl.
    p.StrokeLine(100, 70, 124, 78, 5, Paint::Solid(Color::FromBytes(30, 60, 20)));
    p.StrokeLine(156, 70, 132, 78, 5, Paint::Solid(Color::FromBytes(30, 60, 20)));
    // Painted after the pilot, so the saucer's body, from y = 102 down, hides his lower part and
    // he seems to sit in it.
    p.FillEllipse(128, 136, 124, 34,
                  Paint::Linear(0, 102, Color::FromBytes(200, 205, 230), 0, 170,
                                Color::FromBytes(90, 95, 130)));
    for (int i = 0; i < 5; ++i) {
        p.FillCircle(48 + i * 40.0f, 140, 8, Paint::Solid(Color::FromBytes(255, 220, 80)));
    }
    return image;
}

} // namespace content::Art::Draw
