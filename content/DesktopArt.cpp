/*
 * Paints the program icon and a starry backdrop into bitmaps, and scales bitmaps by averaging. The
 * icon is painted at one fixed size and then reduced by Resized, which also shrinks the star piece
 * set into it, so a change to the averaging shows in both places. The icon and the backdrop share
 * the two night colours, and the backdrop's stars come from a small generator with a fixed seed.
 */
#include "content/DesktopArt.h"

#include "content/ArtPainters.h"
#include "engine/render/Painter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

using namespace engine;

namespace content::DesktopArt {

namespace {

constexpr int ICON_PAINT_SIZE = 512;
const Color NIGHT_TOP = Color::FromBytes(14, 10, 44);
const Color NIGHT_BOTTOM = Color::FromBytes(58, 26, 98);

} // namespace

// Each target pixel averages a block of source pixels, from floor(x * sx) up to but not including
// floor((x + 1) * sx). From 512 to 200 wide, sx is 2.56: target 0 takes columns 0 and 1, target 1
// takes columns 2 to 4. Sizes below 1 are raised to 1, and an empty source gives back the new
// bitmap with nothing written to it.
Bitmap Resized(const Bitmap& source, int width, int height) {
    Bitmap out(std::max(1, width), std::max(1, height));
    if (source.Empty()) {
        return out;
    }
    const float sx = static_cast<float>(source.Width()) / out.Width();
    const float sy = static_cast<float>(source.Height()) / out.Height();
    for (int y = 0; y < out.Height(); ++y) {
        const int y0 = static_cast<int>(y * sy);
        // At least one row is read even when enlarging: from 2 to 4 high, sy is 0.5, and without
        // the max the block for y = 0 would be empty.
        const int y1 = std::max(y0 + 1, static_cast<int>((y + 1) * sy));
        for (int x = 0; x < out.Width(); ++x) {
            const int x0 = static_cast<int>(x * sx);
            const int x1 = std::max(x0 + 1, static_cast<int>((x + 1) * sx));
            // Premultiplied, so that clear pixels do not darken the edges.
            float r = 0, g = 0, b = 0, a = 0;
            int n = 0;
            for (int v = y0; v < y1 && v < source.Height(); ++v) {
                for (int u = x0; u < x1 && u < source.Width(); ++u) {
                    const Color c = source.GetPixel(u, v);
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                    ++n;
                }
            }
            // A block with no alpha has no colour to recover, and the division by a below would be
            // by zero.
            if (n == 0 || a <= 0) {
                continue;
            }
            // Colour is divided by the summed alpha, alpha by the pixel count: one opaque white
            // and one clear pixel give white at alpha 0.5.
            out.SetPixel(x, y, Color(r / a, g / a, b / a, a / n));
        }
    }
    return out;
}

Bitmap AppIcon(int size) {
    constexpr float S = ICON_PAINT_SIZE;
    Bitmap canvas(ICON_PAINT_SIZE, ICON_PAINT_SIZE);
    Painter p(canvas);
    const float inset = S * 0.06f;
    p.FillRoundedRect(inset, inset, S - 2 * inset, S - 2 * inset, S * 0.2f,
                      Paint::Linear(0, inset, NIGHT_TOP, 0, S - inset, NIGHT_BOTTOM));
    // A few stars, then the garden's star piece, large and a little low.
    const float stars[][3] = {{0.22f, 0.2f, 0.018f},
                              {0.78f, 0.16f, 0.012f},
                              {0.84f, 0.7f, 0.015f},
                              {0.16f, 0.76f, 0.01f}};
    for (const auto& star : stars) {
        p.FillStar(S * star[0], S * star[1], S * star[2] * 2.4f, S * star[2] * 0.5f, 4, 0,
                   Paint::Solid(Color::White().WithAlpha(0.9f)));
    }
    p.StrokeRing(S / 2, S * 0.53f, S * 0.34f, S * 0.022f,
                 Paint::Solid(Color::FromBytes(120, 200, 255).WithAlpha(0.55f)));
    // The piece is 307 pixels square and lands at (102, 117), so its middle falls within a pixel
    // or so of the ring's centre at (256, 271).
    const Bitmap piece =
        Resized(Art::Draw::Piece(0), static_cast<int>(S * 0.6f), static_cast<int>(S * 0.6f));
    for (int y = 0; y < piece.Height(); ++y) {
        for (int x = 0; x < piece.Width(); ++x) {
            const Color c = piece.GetPixel(x, y);
            // The piece's alpha is handed over separately from an opaque colour, so that it is not
            // counted twice.
            canvas.BlendPixel(x + static_cast<int>(S * 0.2f), y + static_cast<int>(S * 0.23f),
                              c.WithAlpha(1.0f), c.a);
        }
    }
    return size == ICON_PAINT_SIZE ? canvas : Resized(canvas, size, size);
}

Bitmap SpaceFill() {
    // Landscape: the sides are only ever seen beside a portrait game.
    constexpr int W = 1280, H = 800;
    Bitmap image(W, H);
    Painter p(image);
    p.FillRect(0, 0, W, H, Paint::Linear(0, 0, NIGHT_TOP, 0, H, NIGHT_BOTTOM));
    // A fixed scatter of stars: the same sky on every launch.
    uint32_t state = 0x9e3779b9u;
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state % 10000) / 10000.0f;
    };
    for (int i = 0; i < 260; ++i) {
        const float x = next() * W;
        const float y = next() * H;
        // The product of two draws leans towards small values, so most stars stay near the 0.5
        // radius and few come close to 2.1.
        const float r = 0.5f + next() * next() * 1.6f;
        p.FillCircle(x, y, r, Paint::Solid(Color::White().WithAlpha(0.35f + next() * 0.5f)));
    }
    return image;
}

} // namespace content::DesktopArt
