/*
 * Gives UI elements their shared behaviour: finding their rect transform, changing their sprite
 * and testing whether a point lies on them. The hit test links the transform on demand and works
 * on a cached screen-space rectangle, so an element that moves after its first test needs
 * UpdateScreenSpaceRect.
 */
#include "ui/OrbitUIElement.h"

#include "engine/DebugLog.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "ui/NumberText.h"
#include "ui/UIUtils.h"

namespace OrbitUI {

// Without a linked image the sprite is dropped, not kept for later.
void OrbitUIElement::SetSprite(std::shared_ptr<engine::Sprite> s) {
    if (uiImage) {
        uiImage->SetSprite(std::move(s));
    }
}

// The out pointer is cleared first, so it is null after every miss, including when the object has
// no rect transform.
bool OrbitUIElement::IsInBounds(engine::Vector3 position, OrbitUIElement*& intersected_obj) {
    intersected_obj = nullptr;
    if (!rectTransform) {
        SetRectTransformLink();
        if (!rectTransform) {
            return false;
        }
    }
    if (!hasCalculatedRect) {
        screenSpaceRect = UIUtils::RectTransformToScreenSpace(*rectTransform);
        hasCalculatedRect = true;
    }
    // The world position and size are only logged; the decision below uses the cached screen
    // rectangle.
    const engine::Vector3 world = rectTransform->Position();
    const engine::Vector2 size = rectTransform->Size();
    const std::string pos =
        "Element: IsInBounds: pos=" + NumberText(position.x) + ", " + NumberText(position.y);
    engine::DebugLog::Log(pos + " rect.p=" + NumberText(world.x) + ", " + NumberText(world.y) +
                          "  rect.s=" + NumberText(size.x) + ", " + NumberText(size.y));
    const engine::Rect& r = screenSpaceRect;
    engine::DebugLog::Log(pos + " rect.p=" + NumberText(r.x) + ", " + NumberText(r.y) +
                          "  rect.s=" + NumberText(r.width) + ", " + NumberText(r.height));
    // Edges count as inside: a rectangle at x 10 with width 20 accepts x from 10 to 30.
    if (position.x >= r.x && position.x <= r.x + r.width && position.y >= r.y &&
        position.y <= r.y + r.height) {
        intersected_obj = this;
        return true;
    }
    return false;
}

void OrbitUIElement::SetRectTransformLink() {
    rectTransform = GetRectTransform();
    if (!rectTransform) {
        // The text after the name is a literal backslash-n, as the layout tools print it.
        engine::DebugLog::Log("Unable to find Rect Transform for " + GetObject().Name() +
                              "\\n the object has a plain transform");
    }
}

// Does nothing before the transform is linked. It leaves hasCalculatedRect alone, so the first
// IsInBounds still measures for itself.
void OrbitUIElement::UpdateScreenSpaceRect() {
    if (rectTransform) {
        screenSpaceRect = UIUtils::RectTransformToScreenSpace(*rectTransform);
    }
}

// Destroys the whole scene object, not just this component, so don't use the element after the
// call.
void OrbitUIElement::Destroy() {
    GetObject().DestroyImmediate();
}

} // namespace OrbitUI
