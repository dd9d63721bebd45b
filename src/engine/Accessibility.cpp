/*
 * Swaps a sprite for its marked or plain counterpart when drawing, remembering each pair it finds.
 */
#include "engine/Accessibility.h"

#include "engine/render/Sprite.h"

namespace engine {

const Accessibility::Pair* Accessibility::Find(const std::shared_ptr<Sprite>& sprite) {
    for (const Pair& pair : sPairs) {
        if (pair.plain == sprite.get() || pair.aided.get() == sprite.get()) {
            return &pair;
        }
    }
    constexpr std::string_view SUFFIX = "_aid";
    const std::string& name = sprite->name;
    // "gem_aid" leads to "gem"; a sprite named just "_aid" counts as a plain one.
    if (name.size() > SUFFIX.size() && name.ends_with(SUFFIX)) {
        // An aided sprite met before its plain one.
        std::shared_ptr<Sprite> plain =
            SpriteRegistry::Main().Find(name.substr(0, name.size() - SUFFIX.size()));
        if (!plain) {
            return nullptr;
        }
        sPairs.push_back({plain.get(), plain, sprite});
        // This pointer holds only until the next pair is added, which may move the vector.
        return &sPairs.back();
    }
    std::shared_ptr<Sprite> aided = SpriteRegistry::Main().Find(name + std::string(SUFFIX));
    // A missing variant is stored as null, so its name is not looked up again.
    sPairs.push_back({sprite.get(), sprite, aided});
    return &sPairs.back();
}

std::shared_ptr<Sprite> Accessibility::Shown(const std::shared_ptr<Sprite>& sprite) {
    // Once pairs exist the search goes on even with the aid off, so that a marked sprite passed in
    // turns back into its plain one.
    if (!sprite || (!sColourAid && sPairs.empty())) {
        return sprite;
    }
    const Pair* pair = Find(sprite);
    if (!pair) {
        return sprite;
    }
    if (sColourAid && pair->aided) {
        return pair->aided;
    }
    return pair->plainSprite;
}

} // namespace engine
