#pragma once

#include "ui/OrbitUIElement.h"

namespace OrbitUI {

/// A background picture laid out like any other element.
class Background : public OrbitUIElement {
public:
    /// Links the rect transform and takes the object's own image.
    void SetEditorLinks();

    engine::Image* image = nullptr;
};

} // namespace OrbitUI
