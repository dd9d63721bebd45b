/*
 * Paints into a flat RGBA byte buffer, four bytes per pixel with no gaps between rows, so a pixel
 * starts at (y * width + x) * 4. Colours are floats at the interface and bytes in storage.
 * Single-pixel calls ignore coordinates outside the image, and block copies are clipped to it, so
 * shapes may run over the edges.
 */
#include "engine/render/Bitmap.h"

#include <algorithm>

namespace engine {

// Negative sizes become 0. The buffer size uses the clamped members, so they must stay declared
// before mBytes.
Bitmap::Bitmap(int width, int height, Color fill)
    : mWidth(std::max(0, width)), mHeight(std::max(0, height)),
      mBytes(static_cast<std::size_t>(mWidth) * mHeight * 4) {
    Fill(fill);
}

Color Bitmap::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) {
        return Color::Clear();
    }
    const uint8_t* p = &mBytes[(static_cast<std::size_t>(y) * mWidth + x) * 4];
    return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

void Bitmap::SetPixel(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) {
        return;
    }
    uint8_t* p = &mBytes[(static_cast<std::size_t>(y) * mWidth + x) * 4];
    p[0] = Color::ToByte(color.r);
    p[1] = Color::ToByte(color.g);
    p[2] = Color::ToByte(color.b);
    p[3] = Color::ToByte(color.a);
}

void Bitmap::BlendPixel(int x, int y, Color color, float coverage) {
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) {
        return;
    }
    // Coverage scales only the alpha; zero or less leaves the pixel untouched.
    const float srcA = std::clamp(color.a * coverage, 0.0f, 1.0f);
    if (srcA <= 0.0f) {
        return;
    }
    uint8_t* p = &mBytes[(static_cast<std::size_t>(y) * mWidth + x) * 4];
    const float dstA = p[3] / 255.0f;
    // "Over" with straight alpha: the colours are weighted by their alphas, then divided out.
    const float outA = srcA + dstA * (1.0f - srcA);
    if (outA <= 0.0f) {
        return;
    }
    // With srcA 0.5 over dstA 0.5, outA is 0.75 and dstW 0.25, so red 1 over red 0 gives 0.5 /
    // 0.75, about 0.67.
    const float dstW = dstA * (1.0f - srcA);
    auto mix = [&](float src, uint8_t dst) {
        return Color::ToByte((src * srcA + (dst / 255.0f) * dstW) / outA);
    };
    p[0] = mix(color.r, p[0]);
    p[1] = mix(color.g, p[1]);
    p[2] = mix(color.b, p[2]);
    p[3] = Color::ToByte(outA);
}

void Bitmap::Fill(Color color) {
    const uint8_t px[4] = {Color::ToByte(color.r), Color::ToByte(color.g), Color::ToByte(color.b),
                           Color::ToByte(color.a)};
    for (std::size_t i = 0; i < mBytes.size(); i += 4) {
        std::copy(px, px + 4, &mBytes[i]);
    }
}

// Overwrites alpha too, without blending.
void Bitmap::Blit(const Bitmap& source, int x, int y) {
    const int x0 = std::max(0, x);
    const int y0 = std::max(0, y);
    const int x1 = std::min(mWidth, x + source.Width());
    const int y1 = std::min(mHeight, y + source.Height());
    if (x0 >= x1 || y0 >= y1) {
        return;
    }
    for (int row = y0; row < y1; ++row) {
        // At x = -3, x0 is 0, so each row is read from source column 3.
        const uint8_t* from =
            &source.mBytes[(static_cast<std::size_t>(row - y) * source.Width() + (x0 - x)) * 4];
        uint8_t* to = &mBytes[(static_cast<std::size_t>(row) * mWidth + x0) * 4];
        std::copy(from, from + static_cast<std::size_t>(x1 - x0) * 4, to);
    }
}

} // namespace engine
