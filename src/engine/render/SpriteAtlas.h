#pragma once

#include "engine/render/Bitmap.h"
#include "engine/render/Sprite.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Packs many small images into one texture, so that everything drawn from it can go to the
/// renderer in one batch. Add the images, Build once, then use the sprites it made.
class SpriteAtlas {
public:
    /// Space around each image; its edge pixels are repeated into it so smooth sampling never
    /// picks up a neighbour.
    static constexpr int PADDING = 2;

    explicit SpriteAtlas(std::string name, int maxWidth = 2048, int maxHeight = 4096);

    void Add(std::string spriteName, Bitmap image, float pivotX = 0.5f, float pivotY = 0.5f,
             float pixelsPerUnit = 100.0f);

    /// Packs everything added (tallest first, in shelves) and makes the sprites. Images that do
    /// not fit the atlas get a texture of their own. Returns the sprites in the order added.
    std::vector<std::shared_ptr<Sprite>> Build();
    /// Adds every sprite made by Build to the registry.
    void RegisterAll(SpriteRegistry& registry) const;

    /// The packed texture (empty before Build).
    std::shared_ptr<Texture> AtlasTexture() const { return mTexture; }
    const std::vector<std::shared_ptr<Sprite>>& Sprites() const { return mSprites; }

private:
    struct Pending {
        std::string name;
        Bitmap image;
        float pivotX, pivotY, pixelsPerUnit;
        int x = -1, y = -1;
    };

    std::string mName;
    int mMaxWidth;
    int mMaxHeight;
    std::vector<Pending> mPending;
    std::shared_ptr<Texture> mTexture;
    std::vector<std::shared_ptr<Sprite>> mSprites;
};

} // namespace engine
