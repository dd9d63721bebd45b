/*
 * Paints the board preview's pictures in code and registers them as sprites. Each helper draws one
 * bitmap from back to front, since later fills cover earlier ones. PaintAll packs the small ones
 * into an atlas, gives the stretched ones their own textures, and keeps the sprites in a list
 * shared by the whole process. Later calls find that list filled and only register its sprites
 * again.
 */
#include "preview/PreviewArt.h"

#include "engine/render/Painter.h"
#include "engine/render/SpriteAtlas.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

using namespace engine;

namespace PreviewArt {

namespace {

constexpr int PIECE_SIZE = 128;
constexpr float PI = std::numbers::pi_v<float>;

// Alpha stays as it is, so a darkened colour covers as much as the original did.
Color Scaled(Color c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

Color Lighter(Color c, float t) {
    return Color::Lerp(c, Color::White(), t);
}

/// One piece shape, drawn at a given size around the image centre: the same outline serves for
/// the rim, the body and the inner facet.
void FillShape(Painter& p, int type, float m, float r, const Paint& paint) {
    // m is the centre on both axes and r the nominal radius. Each shape has its own factor on r,
    // so one call with a smaller r gives a matching inner outline: the rounded square at r = 57 is
    // 95.76 wide, and at r = 51 it is 85.68.
    switch (type) {
    case 0: // star
        p.FillStar(m, m + r * 0.06f, r, r * 0.5f, 5, 0, paint);
        break;
    case 1: // round
        p.FillCircle(m, m, r * 0.92f, paint);
        break;
    case 2: // rounded square
        p.FillRoundedRect(m - r * 0.84f, m - r * 0.84f, r * 1.68f, r * 1.68f, r * 0.34f, paint);
        break;
    case 3: // hexagon
        p.FillRegularPolygon(m, m, r * 0.98f, 6, PI / 6, paint);
        break;
    case 4: // diamond
        p.FillRegularPolygon(m, m, r, 4, 0, paint);
        break;
    default: // triangle
        // A triangle reaches further from its centre to a tip than to the opposite side, so it is
        // shifted by a share of r to sit evenly in the image.
        p.FillRegularPolygon(m, m + r * 0.16f, r * 1.04f, 3, 0, paint);
        break;
    }
}

// The type must lie in 0 to PIECE_KINDS - 1, because it indexes BASE unchecked. The order of BASE
// and the cases of FillShape together fix which colour goes with which shape.
Bitmap Piece(int type) {
    static const Color BASE[PIECE_KINDS] = {
        Color::FromBytes(255, 200, 40),  // YELLOW
        Color::FromBytes(50, 120, 250),  // BLUE
        Color::FromBytes(235, 55, 70),   // RED
        Color::FromBytes(60, 200, 90),   // GREEN
        Color::FromBytes(165, 168, 185), // GREY
        Color::FromBytes(40, 220, 230),  // CYAN
    };
    const Color c = BASE[type];
    Bitmap image(PIECE_SIZE, PIECE_SIZE);
    Painter p(image);
    const float m = PIECE_SIZE / 2.0f;
    // Soft shadow, dark rim, body lit from above, a lighter facet and a gloss spot.
    FillShape(p, type, m + 1, 60,
              Paint::Radial(m, m + 6, 62, Color(0, 0, 0, 0.45f), Color(0, 0, 0, 0)));
    // The radii step inwards, 60 for the shadow, 57 for the rim, 51 for the body and 30 for the
    // facet. The rim is what the body leaves uncovered: for the round piece 0.92 * (57 - 51),
    // about 5.5 pixels.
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

// The fill is clear in the middle and grows to alpha 0.3 at 84 pixels, so the piece underneath
// stays visible; halfway along a side, 60 pixels out, it is about 0.21.
Bitmap Highlight(Color color) {
    Bitmap image(PIECE_SIZE, PIECE_SIZE);
    Painter p(image);
    p.FillRoundedRect(4, 4, 120, 120, 30,
                      Paint::Radial(64, 64, 84, color.WithAlpha(0), color.WithAlpha(0.3f)));
    p.StrokeRoundedRect(6, 6, 116, 116, 28, 6, Paint::Solid(color));
    return image;
}

Bitmap Plate() {
    // Small and stretched: the software renderer crashes on large magnified regions.
    Bitmap image(128, 128);
    Painter p(image);
    p.FillRoundedRect(0, 0, 128, 128, 9, Paint::Solid(Color::FromBytes(120, 150, 255, 80)));
    // Inset by one pixel with a corner radius one smaller, so the first fill remains as a thin,
    // even rim.
    p.FillRoundedRect(1, 1, 126, 126, 8,
                      Paint::Linear(0, 0, Color::FromBytes(30, 26, 78, 225), 0, 128,
                                    Color::FromBytes(12, 10, 38, 235)));
    return image;
}

// The three pixel margin leaves a gap between neighbouring cells, and the low alpha of the colours
// passed in lets the plate show through.
Bitmap Cell(Color color) {
    Bitmap image(64, 64);
    Painter(image).FillRoundedRect(3, 3, 58, 58, 14, Paint::Solid(color));
    return image;
}

Bitmap Sky() {
    // The gradient runs only downwards, so all columns are alike and a narrow image can be
    // stretched sideways without loss.
    Bitmap image(16, 256);
    Painter(image).FillRect(
        0, 0, 16, 256,
        Paint::Linear(0, 0, Color::FromBytes(8, 6, 28), 0, 256, Color::FromBytes(40, 18, 74)));
    return image;
}

// Only the alpha varies, from 0.55 in the middle to 0 at the circle's edge, so the round patch has
// no visible border.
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
    // The soft glow goes first and the sharp four-pointed star over it.
    p.FillCircle(
        16, 16, 15,
        Paint::Radial(16, 16, 15, Color::White().WithAlpha(0.8f), Color::White().WithAlpha(0)));
    p.FillStar(16, 16, 15, 2.5f, 4, 0, Paint::Solid(Color::White()));
    return image;
}

Bitmap Planet() {
    Bitmap image(384, 384);
    Painter p(image);
    const float m = 192;
    // A glow of radius 190 lies behind the disc of radius 120, which leaves room for the ring
    // painted last at 168.
    p.FillCircle(m, m, 190,
                 Paint::Radial(m, m, 190, Color::FromBytes(255, 140, 110, 110),
                               Color::FromBytes(255, 140, 110, 0)));
    p.FillCircle(m, m, 120,
                 Paint::Linear(100, 80, Color::FromBytes(255, 175, 120), 280, 300,
                               Color::FromBytes(130, 40, 120)));
    // Bands, then the night side.
    for (int band = 0; band < 3; ++band) {
        const float y = m - 60 + band * 50;
        // Half the width of the disc at height y, by Pythagoras, less 6 so the band ends inside
        // the edge. The bands lie at y = 132, 182 and 232; the first is 60 above the centre, so
        // half is sqrt(14400 - 3600) - 6, about 98.
        const float half = std::sqrt(std::max(0.0f, 120.0f * 120.0f - (y - m) * (y - m))) - 6;
        p.FillRoundedRect(m - half, y - 7, half * 2, 14, 7,
                          Paint::Solid(Color::FromBytes(255, 230, 200, 60)));
    }
    // The shade is darkest at (262, 262), to the lower right, and gone 150 pixels from there, so
    // the upper left of the disc keeps its light.
    p.FillCircle(m + 40, m + 40, 150,
                 Paint::Radial(m + 70, m + 70, 150, Color(0.05f, 0.0f, 0.12f, 0.6f),
                               Color(0.05f, 0.0f, 0.12f, 0.0f)));
    p.StrokeRing(m, m, 168, 7, Paint::Solid(Color::FromBytes(255, 220, 190, 120)));
    return image;
}

Bitmap Moon() {
    Bitmap image(96, 96);
    Painter p(image);
    p.FillCircle(48, 48, 40,
                 Paint::Linear(20, 10, Color::FromBytes(210, 220, 255), 80, 90,
                               Color::FromBytes(90, 100, 160)));
    p.FillCircle(36, 40, 8, Paint::Solid(Color::FromBytes(140, 150, 200, 150)));
    p.FillCircle(58, 60, 6, Paint::Solid(Color::FromBytes(140, 150, 200, 150)));
    return image;
}

Bitmap Panel() {
    Bitmap image(256, 96);
    Painter p(image);
    p.FillRoundedRect(0, 0, 256, 96, 46, Paint::Solid(Color::FromBytes(150, 170, 255, 80)));
    // Inset by 4 with the corner radius also 4 smaller, which keeps the rim equally wide round the
    // corners.
    p.FillRoundedRect(4, 4, 248, 88, 42, Paint::Solid(Color::FromBytes(20, 16, 56, 220)));
    return image;
}

// The list is created on first use and shares ownership of the sprites until the process ends, so
// they outlive a cleared registry.
std::vector<std::shared_ptr<Sprite>>& Painted() {
    static std::vector<std::shared_ptr<Sprite>> sprites;
    return sprites;
}

} // namespace

std::string PieceName(int type) {
    return "preview_piece" + std::to_string(type);
}

void PaintAll() {
    std::vector<std::shared_ptr<Sprite>>& sprites = Painted();
    // An empty list means nothing has been painted yet.
    if (sprites.empty()) {
        SpriteAtlas atlas("preview");
        for (int type = 0; type < PIECE_KINDS; ++type) {
            atlas.Add(PieceName(type), Piece(type));
        }
        atlas.Add(HIGHLIGHT_PARTNER, Highlight(Color::FromBytes(120, 240, 255)));
        atlas.Add(HIGHLIGHT_PRESSED, Highlight(Color::FromBytes(255, 230, 120)));
        atlas.Add(CELL_LIGHT, Cell(Color::FromBytes(150, 160, 255, 34)));
        atlas.Add(CELL_DARK, Cell(Color::FromBytes(150, 160, 255, 18)));
        atlas.Add(STAR, Star());
        atlas.Add(MOON, Moon());
        // This assignment replaces the whole list, so the single textures must be appended after
        // it.
        sprites = atlas.Build();
        // What is drawn much larger than painted gets a texture of its own: the software
        // renderer of headless captures samples magnified atlas regions from the wrong place.
        const auto single = [&](const char* name, Bitmap image) {
            // The bitmap is taken by value and moved into the texture, so no second copy of the
            // pixels is made here.
            sprites.push_back(Sprite::FromTexture(Texture::Create(std::move(image), name), name));
        };
        single(BOARD_PLATE, Plate());
        single(SKY, Sky());
        single(NEBULA, Nebula());
        single(PLANET, Planet());
        single(PANEL, Panel());
    }
    // A test may have cleared the registry in between.
    for (const auto& sprite : sprites) {
        SpriteRegistry::Main().Add(sprite);
    }
}

} // namespace PreviewArt
