#pragma once

#include "engine/Lifetime.h"
#include "engine/scene/Component.h"

#include <vector>

namespace engine {
class RectTransform;
}

namespace OrbitUI {

/// Keeps a row of equally treated elements (the goal icons) side by side and centred on the
/// layout's origin, sliding them into place when one is added or removed. Adding or removing
/// moves nothing until Resize().
class SmoothHorizontalLayout : public engine::Component {
public:
    void Add(engine::RectTransform* newElement);
    /// Removes the first occurrence.
    void Remove(engine::RectTransform* rect);
    void Clear();
    /// Elements in display order, left to right; those destroyed since they were added are left
    /// out.
    std::vector<engine::RectTransform*> Elements() const;

    /// Tweens the row to the summed width of its elements and slides each element to its place.
    void Resize();
    /// Tweens layoutRect to (targetWidth, its current height).
    void ResizeLayoutObject();

    engine::RectTransform* layoutRect = nullptr;
    float secondsToResize = 0.25f;
    float targetWidth = 0;
    float targetHeight = 0;

private:
    struct Entry {
        engine::RectTransform* rect;
        engine::LifetimeWatch watch;
    };
    std::vector<Entry> elements;
};

} // namespace OrbitUI
