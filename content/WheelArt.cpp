// The prize wheel's pictures: the slice disc to tint, its rim and hub, the pegs, the pointer, and
// the mini-game button's icon.

#include "content/ArtPainters.h"

#include "engine/render/Painter.h"

#include <array>
#include <cmath>
#include <numbers>

using namespace engine;

namespace content::Art::Draw {

namespace {

constexpr float PI = std::numbers::pi_v<float>;
const Color GOLD_DARK = Color::FromBytes(170, 110, 20);
const Color GOLD_LIGHT = Color::FromBytes(255, 228, 120);

} // namespace

/// A white disc, lighter in the middle: each slice shows a tinted sweep of it.
Bitmap WheelSlice() {
    Bitmap image(512, 512);
    Painter p(image);
    p.FillCircle(256, 256, 254,
                 Paint::Radial(256, 256, 254, Color::White(), Color::FromBytes(200, 200, 215)));
    return image;
}

/// The gold band round the wheel, the slices showing through the middle.
Bitmap WheelRim() {
    Bitmap image(512, 512);
    Painter p(image);
    p.StrokeRing(256, 256, 246, 18, Paint::Linear(0, 0, GOLD_LIGHT, 0, 512, GOLD_DARK));
    p.StrokeRing(256, 256, 235, 4, Paint::Solid(Color(0, 0, 0, 0.25f)));
    return image;
}

Bitmap WheelHub() {
    Bitmap image(128, 128);
    Painter p(image);
    p.FillCircle(64, 64, 62, Paint::Solid(GOLD_DARK));
    p.FillCircle(64, 64, 54, Paint::Linear(0, 10, GOLD_LIGHT, 0, 118, GOLD_DARK));
    p.FillStar(64, 66, 30, 13, 5, 0, Paint::Solid(Color::FromBytes(255, 250, 210)));
    return image;
}

Bitmap Peg() {
    Bitmap image(64, 64);
    Painter p(image);
    p.FillCircle(32, 32, 31, Paint::Solid(Color::FromBytes(90, 60, 10)));
    p.FillCircle(32, 30, 26, Paint::Radial(24, 22, 36, Color::White(), GOLD_LIGHT));
    return image;
}

/// The wheel's pointer, pointing up: its hinge is the circle at the bottom (centred 48 pixels
/// up from the bottom edge), its tip the top edge.
Bitmap WheelPointer() {
    Bitmap image(96, 224);
    Painter p(image);
    const std::array<DrawPoint, 3> outline = {DrawPoint(48, 0), DrawPoint(92, 168),
                                              DrawPoint(4, 168)};
    p.FillPolygon(outline, Paint::Solid(Color::FromBytes(120, 20, 40)));
    const std::array<DrawPoint, 3> face = {DrawPoint(48, 12), DrawPoint(82, 164),
                                           DrawPoint(14, 164)};
    p.FillPolygon(face, Paint::Linear(0, 0, Color::FromBytes(255, 110, 110), 0, 170,
                                      Color::FromBytes(210, 40, 60)));
    p.FillCircle(48, 176, 44, Paint::Solid(Color::FromBytes(120, 20, 40)));
    p.FillCircle(48, 176, 37, Paint::Linear(0, 140, GOLD_LIGHT, 0, 212, GOLD_DARK));
    p.FillCircle(48, 176, 12, Paint::Solid(Color::FromBytes(120, 20, 40)));
    return image;
}

/// A small wheel of four colours on a gold rim, for the button that opens the wheel.
Bitmap WheelIcon() {
    Bitmap image(128, 128);
    Painter p(image);
    p.FillCircle(64, 64, 60, Paint::Solid(GOLD_LIGHT));
    const std::array<Color, 4> colours = {
        Color::FromBytes(235, 80, 90), Color::FromBytes(255, 200, 40),
        Color::FromBytes(60, 200, 110), Color::FromBytes(70, 140, 250)};
    constexpr int SECTORS = 8;
    for (int i = 0; i < SECTORS; ++i) {
        std::array<DrawPoint, 10> wedge;
        wedge[0] = DrawPoint(64, 64);
        for (int k = 0; k < 9; ++k) {
            const float a = (i + k / 8.0f) * 2 * PI / SECTORS;
            wedge[k + 1] = DrawPoint(64 + std::cos(a) * 50, 64 + std::sin(a) * 50);
        }
        p.FillPolygon(wedge, Paint::Solid(colours[i % colours.size()]));
    }
    p.FillCircle(64, 64, 12, Paint::Solid(GOLD_DARK));
    const std::array<DrawPoint, 3> pointer = {DrawPoint(64, 30), DrawPoint(52, 2),
                                              DrawPoint(76, 2)};
    p.FillPolygon(pointer, Paint::Solid(Color::White()));
    return image;
}

} // namespace content::Art::Draw
