/*
 * Collects images, then packs them into one shared texture. Build works in passes over the pending
 * list: it chooses positions in shelves, copies the pixels with their padding, creates the
 * texture, and makes one sprite per image. A position of -1 carries the result of the first pass
 * to the later ones and marks an image that was not placed. RegisterAll has something to add only
 * after Build.
 */
#include "engine/render/SpriteAtlas.h"

#include "engine/DebugLog.h"

#include <algorithm>
#include <numeric>

namespace engine {

SpriteAtlas::SpriteAtlas(std::string name, int maxWidth, int maxHeight)
    : mName(std::move(name)), mMaxWidth(std::max(16, maxWidth)),
      mMaxHeight(std::max(16, maxHeight)) {}

void SpriteAtlas::Add(std::string spriteName, Bitmap image, float pivotX, float pivotY,
                      float pixelsPerUnit) {
    mPending.push_back({std::move(spriteName), std::move(image), pivotX, pivotY, pixelsPerUnit});
}

std::vector<std::shared_ptr<Sprite>> SpriteAtlas::Build() {
    // Indices are sorted instead of the images, so mPending keeps the order in which the sprites
    // are returned.
    std::vector<std::size_t> order(mPending.size());
    std::iota(order.begin(), order.end(), 0);
    // Ties keep the order added, so a build is the same every run.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const int ha = mPending[a].image.Height();
        const int hb = mPending[b].image.Height();
        return ha != hb ? ha > hb : a < b;
    });

    // Shelf packing: fill a row left to right, start the next row below the tallest of it.
    int shelfX = 0;
    int shelfY = 0;
    int shelfHeight = 0;
    int usedWidth = 0;
    for (std::size_t index : order) {
        Pending& p = mPending[index];
        const int w = p.image.Width() + 2 * PADDING;
        const int h = p.image.Height() + 2 * PADDING;
        // A skipped image keeps x = -1 and takes no room on the shelf.
        if (p.image.Empty() || w > mMaxWidth) {
            continue;
        }
        // With a maximum width of 100, images 40 and 50 wide take 44 + 54 = 98; one 10 wide needs
        // 14 more and starts the next shelf.
        if (shelfX + w > mMaxWidth) {
            shelfY += shelfHeight;
            shelfX = 0;
            shelfHeight = 0;
        }
        // Goes on instead of stopping, since a shorter image later in the order may still fit.
        if (shelfY + h > mMaxHeight) {
            continue;
        }
        p.x = shelfX + PADDING;
        p.y = shelfY + PADDING;
        shelfX += w;
        shelfHeight = std::max(shelfHeight, h);
        usedWidth = std::max(usedWidth, shelfX);
    }
    const int atlasHeight = shelfY + shelfHeight;

    // Keeps the texture at least 1 by 1 when nothing was placed.
    Bitmap pixels(std::max(1, usedWidth), std::max(1, atlasHeight));
    for (const Pending& p : mPending) {
        if (p.x < 0) {
            continue;
        }
        pixels.Blit(p.image, p.x, p.y);
        // Repeat the edges into the padding.
        const int w = p.image.Width();
        const int h = p.image.Height();
        for (int d = 1; d <= PADDING; ++d) {
            for (int x = -d; x < w + d; ++x) {
                // Clamping makes columns left and right of the image repeat its corner pixel.
                const int sx = std::clamp(x, 0, w - 1);
                pixels.SetPixel(p.x + x, p.y - d, p.image.GetPixel(sx, 0));
                pixels.SetPixel(p.x + x, p.y + h - 1 + d, p.image.GetPixel(sx, h - 1));
            }
            for (int y = 0; y < h; ++y) {
                pixels.SetPixel(p.x - d, p.y + y, p.image.GetPixel(0, y));
                pixels.SetPixel(p.x + w - 1 + d, p.y + y, p.image.GetPixel(w - 1, y));
            }
        }
    }
    mTexture = Texture::Create(std::move(pixels), mName);

    mSprites.clear();
    for (Pending& p : mPending) {
        auto sprite = std::make_shared<Sprite>();
        sprite->name = p.name;
        sprite->pivotX = p.pivotX;
        sprite->pivotY = p.pivotY;
        sprite->pixelsPerUnit = p.pixelsPerUnit;
        sprite->width = p.image.Width();
        sprite->height = p.image.Height();
        if (p.x >= 0) {
            sprite->texture = mTexture;
            sprite->x = p.x;
            sprite->y = p.y;
        } else {
            if (!p.image.Empty()) {
                DebugLog::LogWarning("sprite " + p.name + " does not fit atlas " + mName +
                                     "; it gets a texture of its own");
            }
            // This moves the image out, so its size has to be read and its emptiness tested
            // beforehand.
            sprite->texture = Texture::Create(std::move(p.image), p.name);
        }
        mSprites.push_back(std::move(sprite));
    }
    // The images are used up; another Build without new ones would leave mSprites empty.
    mPending.clear();
    return mSprites;
}

void SpriteAtlas::RegisterAll(SpriteRegistry& registry) const {
    for (const auto& sprite : mSprites) {
        registry.Add(sprite);
    }
}

} // namespace engine
