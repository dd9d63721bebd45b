#pragma once

#include "engine/render/Sprite.h"
#include "presentation/OrbitPool.h"

#include <memory>

namespace OrbitUI {
class Booster;
}

/// Holds the picture a tray booster drags around.
class BoosterPool : public OrbitPool {
public:
    BoosterPool(engine::Prefab obj, engine::SceneObject* parent, int initial_size)
        : OrbitPool(std::move(obj), parent, initial_size) {}

    /// A template that builds `booster` as it is, then makes the copy a picture of the icon
    /// showing `icon`: no booster behaviour (so it never takes a press or makes a pool of its
    /// own), no count, no grey-out, and nothing in it catching touches.
    static engine::Prefab PictureOf(const engine::Prefab& booster,
                                    std::shared_ptr<engine::Sprite> icon);

    /// The Booster of a popped object; nullptr when the copy carries none (as pictures do).
    OrbitUI::Booster* Get();
};
