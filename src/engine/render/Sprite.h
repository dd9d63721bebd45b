#pragma once

#include "engine/render/Texture.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Texture coordinates of a sprite: u to the right, v downward, 0..1 across the texture.
struct UvRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

/// A named region of a texture. Its size is in pixels of that region; world-space users divide by
/// PixelsPerUnit. The pivot is a fraction of the size from the lower-left corner ((0.5, 0.5) is
/// the centre).
struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
    /// Region in texture pixels, top-left origin.
    int x = 0, y = 0, width = 0, height = 0;
    float pivotX = 0.5f, pivotY = 0.5f;
    float pixelsPerUnit = 100.0f;

    /// A sprite covering a whole texture.
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture, std::string name,
                                               float pivotX = 0.5f, float pivotY = 0.5f);

    UvRect Uv() const {
        if (!texture || texture->Width() == 0 || texture->Height() == 0) {
            return {};
        }
        const float w = static_cast<float>(texture->Width());
        const float h = static_cast<float>(texture->Height());
        return {x / w, y / h, (x + width) / w, (y + height) / h};
    }
    float WorldWidth() const { return width / pixelsPerUnit; }
    float WorldHeight() const { return height / pixelsPerUnit; }
    float Aspect() const { return height > 0 ? static_cast<float>(width) / height : 1.0f; }
};

/// Sprites by name. The game's content registers every sprite it paints at start-up; views look
/// them up by the names the scene wires.
class SpriteRegistry {
public:
    /// The registry the running game uses.
    static SpriteRegistry& Main();

    /// Adds or replaces the sprite under its name.
    void Add(std::shared_ptr<Sprite> sprite);
    /// The sprite, or nullptr (and one log line per missing name) when none has that name.
    std::shared_ptr<Sprite> Find(std::string_view name) const;
    bool Has(std::string_view name) const;
    void Remove(std::string_view name);
    void Clear();
    std::vector<std::string> Names() const;

private:
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> mSprites;
    mutable std::map<std::string, bool, std::less<>> mReportedMissing;
};

} // namespace engine
