#pragma once

#include "ui/OrbitUIElement.h"

namespace engine {
class GreyOverlay;
class Image;
class RectTransform;
class Text;
} // namespace engine

namespace OrbitUI {

/// The tutorial overlay: a grey backdrop with holes over the spots that matter, a pointing
/// finger, a tap indicator and a text panel.
class OrbitBoardTutorial : public OrbitUIElement {
public:
    /// The pointing finger.
    engine::RectTransform* userGuideRect = nullptr;
    engine::RectTransform* focusZoneRect = nullptr;
    /// The grey backdrop; its holes are the spots the player may touch.
    engine::GreyOverlay* greyOutImageBG = nullptr;
    /// Pulses while a tap is awaited.
    engine::Image* tapScreenGuideImage = nullptr;
    /// The text panel, slid to each step's position.
    engine::RectTransform* textRect = nullptr;
    engine::Text* text = nullptr;
    /// The whole screen: the target of a step on no piece.
    engine::RectTransform* fullScreenRect = nullptr;

    /// The view itself, the text's panel and the backdrop together.
    void SetActive(bool active);
};

} // namespace OrbitUI
