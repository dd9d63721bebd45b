#pragma once

#include <string>

namespace engine {
class RectTransform;
class SceneObject;
} // namespace engine

namespace OrbitUI {

/// One entry of a layout: an element id and its box in percent of the screen (minY from the
/// bottom), plus the board's cell counts. Numbers are −1 when unset.
struct Element {
    Element() = default;
    explicit Element(engine::SceneObject* go);
    Element(std::string id, float minxPercent, float minyPercent, float maxxPercent,
            float maxyPercent, std::string spritePath, int cellCountX, int cellCountY);

    /// Stores the flag and applies it to the scene object when there is one.
    void setActive(bool isActive);
    /// The line the layout tools write for it, line feed included: the id alone for an element
    /// without geometry or counts, the counts before the artwork path when it has them.
    std::string ToString() const;

    std::string id;
    float minX = -1;
    float minY = -1;
    float maxX = -1;
    float maxY = -1;
    /// Artwork of the element, for the layout tools only.
    std::string assetPath;
    int rows = -1;
    int cols = -1;
    bool isActive = true;
    engine::SceneObject* gameObject = nullptr;
    engine::RectTransform* rectTransform = nullptr;
};

} // namespace OrbitUI
