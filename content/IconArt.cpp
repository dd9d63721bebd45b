// The small icons of the menus and the settings window.

#include "content/ArtPainters.h"

#include "engine/render/Painter.h"

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

using namespace engine;

namespace content::Art::Draw {

namespace {

constexpr float PI = std::numbers::pi_v<float>;
// Gear takes its centre from this size, but its radii and the other icons' coordinates are
// literals for a 128 px square, so another value would shift or crop the drawings instead of
// scaling them.
constexpr int ICON = 128;
const Color INK = Color::FromBytes(250, 246, 255);

} // namespace

Bitmap Gear() {
    Bitmap image(ICON, ICON);
    Painter p(image);
    constexpr float C = ICON / 2.0f;
    constexpr int TEETH = 8;
    std::vector<DrawPoint> outline;
    for (int i = 0; i < TEETH; ++i) {
        // Each tooth: two points on the rim, two out on the tip.
        const float a = i * 2 * PI / TEETH;
        // Half the pitch of a tooth, 22.5 degrees for eight teeth. The factors put the tip points
        // about 10.1 degrees from the tooth's middle and the rim points about 21.4, leaving a gap
        // of 2.25 degrees between neighbours.
        const float half = PI / TEETH;
        for (const auto& [angle, radius] :
             std::array<std::pair<float, float>, 4>{{{a - half * 0.95f, 44.0f},
                                                     {a - half * 0.45f, 60.0f},
                                                     {a + half * 0.45f, 60.0f},
                                                     {a + half * 0.95f, 44.0f}}}) {
            outline.emplace_back(C + std::cos(angle) * radius, C + std::sin(angle) * radius);
        }
    }
    p.FillPolygon(outline, Paint::Solid(INK));
    // Reaches 2 px past the rim points at 44, so it covers the straight edges between the teeth
    // with a round one.
    p.FillCircle(C, C, 46, Paint::Solid(INK));
    p.FillCircle(C, C, 20, Paint::Solid(Color::FromBytes(60, 50, 130)));
    return image;
}

Bitmap Note() {
    Bitmap image(ICON, ICON);
    Painter p(image);
    p.FillEllipse(38, 96, 20, 15, Paint::Solid(INK));
    p.FillEllipse(92, 84, 20, 15, Paint::Solid(INK));
    // Both stems start 18 px right of their head's centre, inside its 20 px half width, and end
    // inside the beam, so no joint shows.
    p.StrokeLine(56, 96, 56, 24, 9, Paint::Solid(INK));
    p.StrokeLine(110, 84, 110, 14, 9, Paint::Solid(INK));
    const std::array<DrawPoint, 4> beam = {DrawPoint(52, 16), DrawPoint(114, 4), DrawPoint(114, 24),
                                           DrawPoint(52, 36)};
    p.FillPolygon(beam, Paint::Solid(INK));
    return image;
}

Bitmap Speaker() {
    Bitmap image(ICON, ICON);
    Painter p(image);
    const std::array<DrawPoint, 6> body = {DrawPoint(14, 46), DrawPoint(40, 46),
                                           DrawPoint(70, 18), DrawPoint(70, 110),
                                           DrawPoint(40, 82), DrawPoint(14, 82)};
    p.FillPolygon(body, Paint::Solid(INK));
    // Two sound waves: arcs drawn as short strokes.
    for (const float radius : {26.0f, 46.0f}) {
        // Eight strokes of 15 degrees run from -60 to +60 degrees, and each starts where the last
        // one ended.
        for (int step = -4; step < 4; ++step) {
            const float a0 = step * PI / 12;
            const float a1 = (step + 1) * PI / 12;
            p.StrokeLine(72 + std::cos(a0) * radius, 64 + std::sin(a0) * radius,
                         72 + std::cos(a1) * radius, 64 + std::sin(a1) * radius, 8,
                         Paint::Solid(INK));
        }
    }
    return image;
}

Bitmap Cross() {
    Bitmap image(ICON, ICON);
    Painter p(image);
    p.StrokeLine(34, 34, 94, 94, 16, Paint::Solid(INK));
    p.StrokeLine(94, 34, 34, 94, 16, Paint::Solid(INK));
    return image;
}

Bitmap Knob() {
    Bitmap image(ICON, ICON);
    Painter p(image);
    p.FillCircle(64, 64, 62, Paint::Solid(Color::FromBytes(40, 30, 90, 120)));
    // Set 2 px higher than the backing disc, so 4 px of it show above and 8 below, like a shadow.
    p.FillCircle(64, 62, 56,
                 Paint::Radial(52, 46, 70, Color::White(), Color::FromBytes(210, 210, 235)));
    return image;
}

} // namespace content::Art::Draw
