#pragma once

#include "ui/OrbitUIElement.h"

#include <vector>

namespace engine {
class RectTransform;
}

namespace OrbitUI {

/// Marker positions placed in the scene: the points the shuffle flies the pieces through, the
/// four board edges and the spot of the background scene.
class UIMarkers : public OrbitUIElement {
public:
    std::vector<engine::RectTransform*> shuffleTransforms;
    engine::RectTransform* shuffleT = nullptr;
    engine::RectTransform* shuffleB = nullptr;
    engine::RectTransform* shuffleL = nullptr;
    engine::RectTransform* shuffleR = nullptr;
    engine::RectTransform* bgScene = nullptr;
};

} // namespace OrbitUI
