#pragma once

#include "engine/render/Color.h"

#include <cstdint>
#include <vector>

namespace engine {

/// An RGBA image in memory, 8 bits per channel, straight alpha, rows from the top down (the order
/// PNG files and SDL surfaces use). Procedural art is painted into one and becomes a Texture.
class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int width, int height, Color fill = Color::Clear());

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    bool Empty() const { return mWidth == 0 || mHeight == 0; }

    /// Pixel at column x, row y from the top; out-of-range reads give transparent black.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color color);
    /// Composites `color` over the pixel with the given coverage (0..1), the anti-aliasing step.
    void BlendPixel(int x, int y, Color color, float coverage);
    void Fill(Color color);

    /// Copies `source` with its top-left corner at (x, y), clipped to this bitmap.
    void Blit(const Bitmap& source, int x, int y);

    /// Four bytes per pixel, R G B A, Width() * 4 bytes per row.
    const std::vector<uint8_t>& Bytes() const { return mBytes; }
    std::vector<uint8_t>& Bytes() { return mBytes; }

private:
    int mWidth = 0;
    int mHeight = 0;
    std::vector<uint8_t> mBytes;
};

} // namespace engine
