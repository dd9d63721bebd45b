#pragma once

#include "engine/Math.h"
#include "engine/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"

#include <memory>
#include <string>

namespace engine {
class Image;
class RectTransform;
} // namespace engine

namespace OrbitUI {

/// Base of every UI element the game and the layout address by name: the board, pieces, the
/// booster tray, goals, windows, buttons, markers and the rest.
class OrbitUIElement : public engine::Component {
public:
    /// Name by which the game and the layout find the element.
    std::string id;
    engine::RectTransform* rectTransform = nullptr;
    /// The element's rectangle as hit tests see it, cached by the first one.
    engine::Rect screenSpaceRect;
    bool hasCalculatedRect = false;
    /// The main image; chosen by the UI root when it reloads its elements.
    engine::Image* uiImage = nullptr;

    virtual void SetSprite(std::shared_ptr<engine::Sprite> s);
    /// Edges count as inside. On a hit `intersected_obj` is this element, otherwise nullptr.
    virtual bool IsInBounds(engine::Vector3 position, OrbitUIElement*& intersected_obj);

    void SetRectTransformLink();
    /// Recomputes the cached rectangle (after the camera viewport changed); leaves
    /// hasCalculatedRect as it is.
    void UpdateScreenSpaceRect();
    /// Destroys the element's object at once; nothing of it may be touched afterwards.
    void Destroy();
};

} // namespace OrbitUI
