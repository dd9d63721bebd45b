/*
 * Paints the demo's sprites in code and publishes them by name. Each painting function fills a
 * bitmap of its own, drawing from back to front, and PaintAll collects the bitmaps in one atlas,
 * builds it and registers the sprites. The scene then refers to them by the same name constants,
 * so PaintAll has to run before those names can be found.
 */
#include "DemoArt.h"

#include "engine/render/Painter.h"
#include "engine/render/SpriteAtlas.h"

#include <numbers>

using namespace engine;

namespace DemoArt {

namespace {

constexpr int GEM_SIZE = 128;
// Makes a gem 1.3 world units wide: 128 pixels divided by about 98.5 pixels per unit.
constexpr float GEM_PIXELS_PER_UNIT = 128.0f / 1.3f;

/// A gem: a dark rim, a body with a vertical gradient and a soft highlight.
Bitmap Gem(int index) {
    const Color base[GEM_COUNT] = {Color::FromBytes(255, 206, 60),  Color::FromBytes(60, 140, 255),
                                   Color::FromBytes(240, 70, 80),   Color::FromBytes(80, 210, 110),
                                   Color::FromBytes(170, 170, 185), Color::FromBytes(70, 225, 235)};
    // The index is not checked, so it must lie in 0 to GEM_COUNT - 1. A larger GEM_COUNT needs
    // more colours in the table above.
    const Color c = base[index];
    // The rim keeps 45% of each channel and the light tone lies halfway to white: a channel of 0.2
    // becomes 0.09 and 0.6.
    const Color dark(c.r * 0.45f, c.g * 0.45f, c.b * 0.45f);
    const Color light(0.5f + c.r * 0.5f, 0.5f + c.g * 0.5f, 0.5f + c.b * 0.5f);
    Bitmap image(GEM_SIZE, GEM_SIZE);
    Painter p(image);
    const float m = GEM_SIZE / 2.0f;
    const Paint rim = Paint::Solid(dark);
    const Paint body = Paint::Linear(0, 10, light, 0, GEM_SIZE - 10, c);
    const float pi = std::numbers::pi_v<float>;
    // Each shape is filled twice, first large in the rim paint and then smaller in the body paint.
    // What stays uncovered is the rim, 8 pixels wide for the circle (58 against 50). In the other
    // order the rim would hide the body.
    switch (index) {
    case 0: // star
        p.FillStar(m, m + 4, 60, 30, 5, 0, rim);
        p.FillStar(m, m + 4, 50, 25, 5, 0, body);
        break;
    case 1: // round
        p.FillCircle(m, m, 58, rim);
        p.FillCircle(m, m, 50, body);
        break;
    case 2: // rounded square
        p.FillRoundedRect(8, 8, 112, 112, 26, rim);
        p.FillRoundedRect(16, 16, 96, 96, 20, body);
        break;
    case 3: // hexagon
        p.FillRegularPolygon(m, m, 60, 6, pi / 6, rim);
        p.FillRegularPolygon(m, m, 51, 6, pi / 6, body);
        break;
    case 4: // diamond
        p.FillRegularPolygon(m, m, 60, 4, 0, rim);
        p.FillRegularPolygon(m, m, 50, 4, 0, body);
        break;
    default: // drop-like triangle
        p.FillRegularPolygon(m, m + 10, 62, 3, 0, rim);
        p.FillRegularPolygon(m, m + 10, 50, 3, 0, body);
        break;
    }
    // Drawn after the switch so that it lies on top of whichever shape was chosen, up and to the
    // left of the centre at (48, 44).
    p.FillEllipse(m - 16, m - 20, 18, 10,
                  Paint::Radial(m - 16, m - 20, 18, Color::White().WithAlpha(0.85f),
                                Color::White().WithAlpha(0)));
    return image;
}

Bitmap Planet() {
    Bitmap image(256, 256);
    Painter p(image);
    // The halo goes first and fades to zero alpha at radius 120, inside the 128 pixels to the
    // bitmap's edge, so no hard border shows. The body and then the ring cover it.
    p.FillCircle(128, 128, 120,
                 Paint::Radial(128, 128, 120, Color::FromBytes(120, 90, 255, 90),
                               Color::FromBytes(120, 90, 255, 0)));
    p.FillCircle(128, 128, 84,
                 Paint::Linear(60, 50, Color::FromBytes(250, 150, 120), 200, 210,
                               Color::FromBytes(120, 40, 140)));
    p.StrokeRing(128, 128, 110, 6, Paint::Solid(Color::FromBytes(255, 220, 180, 160)));
    return image;
}

Bitmap Star() {
    Bitmap image(32, 32);
    Painter p(image);
    p.FillCircle(16, 16, 15,
                 Paint::Radial(16, 16, 15, Color::White(), Color::White().WithAlpha(0)));
    p.FillStar(16, 16, 15, 3, 4, 0, Paint::Solid(Color::White()));
    return image;
}

Bitmap Spark() {
    Bitmap image(32, 32);
    Painter(image).FillCircle(
        16, 16, 15, Paint::Radial(16, 16, 15, Color::White(), Color::White().WithAlpha(0)));
    return image;
}

Bitmap ButtonPlate() {
    Bitmap image(256, 96);
    Painter p(image);
    p.FillRoundedRect(2, 2, 252, 92, 44, Paint::Solid(Color::FromBytes(40, 20, 80)));
    // Inset by 6 pixels on each side, with a corner radius also 6 smaller (38 against 44), so the
    // dark border keeps its width around the corners.
    p.FillRoundedRect(8, 8, 240, 80, 38,
                      Paint::Linear(0, 8, Color::FromBytes(255, 140, 200), 0, 88,
                                    Color::FromBytes(200, 60, 160)));
    return image;
}

} // namespace

// Used both for registering the gems and for looking them up in the scene, which keeps the two in
// step.
std::string GemName(int index) {
    return "gem" + std::to_string(index);
}

std::vector<std::shared_ptr<Sprite>> PaintAll() {
    SpriteAtlas atlas("demo");
    for (int i = 0; i < GEM_COUNT; ++i) {
        atlas.Add(GemName(i), Gem(i), 0.5f, 0.5f, GEM_PIXELS_PER_UNIT);
    }
    // The last argument is the bitmap's width divided by the wanted width in world units: 6 for
    // the planet and 0.35 for a star. The spark and the plate use the defaults, as the particle
    // effect and the button's rectangle set their sizes.
    atlas.Add(PLANET, Planet(), 0.5f, 0.5f, 256.0f / 6.0f);
    atlas.Add(STAR, Star(), 0.5f, 0.5f, 32.0f / 0.35f);
    atlas.Add(SPARK, Spark());
    atlas.Add(BUTTON, ButtonPlate());
    auto sprites = atlas.Build();
    atlas.RegisterAll(SpriteRegistry::Main());
    return sprites;
}

} // namespace DemoArt
