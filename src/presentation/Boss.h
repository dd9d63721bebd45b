#pragma once

#include "engine/scene/Prefab.h"
#include "ui/OrbitUIElement.h"

namespace engine {
class Image;
class RectTransform;
class Text;
} // namespace engine

namespace OrbitUI {

/// The boss view's parts, which the boss manager drives.
class Boss : public OrbitUIElement {
public:
    engine::RectTransform* rectBoss = nullptr;
    /// What a thrown cage is made from.
    engine::Prefab goCage;
    engine::Text* textCageThrowCountdown = nullptr;
    engine::Image* imgUpperBG = nullptr;
    engine::Image* imgLowerBG = nullptr;
    engine::RectTransform* rectDecorations = nullptr;
};

} // namespace OrbitUI
