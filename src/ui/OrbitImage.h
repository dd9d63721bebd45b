#pragma once

#include "engine/scene/Component.h"

namespace engine {
class Image;
}

namespace OrbitUI {

/// Holder of one image: the icon of a booster or a goal.
class OrbitImage : public engine::Component {
public:
    /// Takes the object's own image.
    void SetImage();

    engine::Image* image = nullptr;
};

} // namespace OrbitUI
