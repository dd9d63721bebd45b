/*
 * Makes sprites from whole textures and keeps a registry of sprites by name. The registry shares
 * ownership, so a sprite that is replaced or removed lives on while a caller still holds it.
 */
#include "engine/render/Sprite.h"

#include "engine/DebugLog.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, std::string name,
                                            float pivotX, float pivotY) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::move(name);
    // The size has to be read before the texture is moved below; a null texture leaves it 0 by 0.
    if (texture) {
        sprite->width = texture->Width();
        sprite->height = texture->Height();
    }
    sprite->texture = std::move(texture);
    sprite->pivotX = pivotX;
    sprite->pivotY = pivotY;
    return sprite;
}

SpriteRegistry& SpriteRegistry::Main() {
    static SpriteRegistry registry;
    return registry;
}

void SpriteRegistry::Add(std::shared_ptr<Sprite> sprite) {
    if (!sprite) {
        return;
    }
    // Copied first, because the name is still needed after the pointer is moved away.
    std::string name = sprite->name;
    mSprites[name] = std::move(sprite);
    // Forgets an earlier miss, so the name is reported again if it later disappears.
    mReportedMissing.erase(name);
}

std::shared_ptr<Sprite> SpriteRegistry::Find(std::string_view name) const {
    auto it = mSprites.find(name);
    if (it != mSprites.end()) {
        return it->second;
    }
    // emplace succeeds just the first time, which limits the warning to one per name; an empty
    // name stays silent.
    if (!name.empty() && mReportedMissing.emplace(std::string(name), true).second) {
        DebugLog::LogWarning("sprite not found: " + std::string(name));
    }
    return nullptr;
}

bool SpriteRegistry::Has(std::string_view name) const {
    return mSprites.find(name) != mSprites.end();
}

void SpriteRegistry::Remove(std::string_view name) {
    auto it = mSprites.find(name);
    if (it != mSprites.end()) {
        mSprites.erase(it);
    }
}

void SpriteRegistry::Clear() {
    mSprites.clear();
    mReportedMissing.clear();
}

std::vector<std::string> SpriteRegistry::Names() const {
    std::vector<std::string> names;
    names.reserve(mSprites.size());
    for (const auto& [name, sprite] : mSprites) {
        names.push_back(name);
    }
    return names;
}

} // namespace engine
