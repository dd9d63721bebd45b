/*
 * Arranges a row in two stages: adding, removing and clearing edit the list, then Resize()
 * measures the live elements and starts the tweens. Each entry pairs a pointer with a watch, so a
 * destroyed element is filtered out before its pointer is dereferenced. Its entry stays in the
 * list until it is removed or cleared.
 */
#include "ui/SmoothHorizontalLayout.h"

#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>

namespace OrbitUI {

void SmoothHorizontalLayout::Add(engine::RectTransform* newElement) {
    if (newElement) {
        elements.push_back({newElement, newElement->GetObject().Watch()});
    }
}

void SmoothHorizontalLayout::Remove(engine::RectTransform* rect) {
    auto it = std::find_if(elements.begin(), elements.end(),
                           [rect](const Entry& e) { return e.rect == rect; });
    if (it != elements.end()) {
        elements.erase(it);
    }
}

void SmoothHorizontalLayout::Clear() {
    elements.clear();
}

std::vector<engine::RectTransform*> SmoothHorizontalLayout::Elements() const {
    std::vector<engine::RectTransform*> out;
    for (const Entry& e : elements) {
        if (e.watch.Alive()) {
            out.push_back(e.rect);
        }
    }
    return out;
}

void SmoothHorizontalLayout::Resize() {
    const std::vector<engine::RectTransform*> row = Elements();
    // With no live element this returns early, so targetWidth and the layout object keep their
    // last size.
    if (row.empty()) {
        return;
    }
    targetWidth = 0;
    for (engine::RectTransform* rect : row) {
        targetWidth += rect->SizeDelta().x;
    }
    ResizeLayoutObject();
    // Three elements 100 wide give a targetWidth of 300 and a first offset of -50, so their
    // targets are -100, 0 and 100.
    float offset = -0.5f * row.front()->SizeDelta().x;
    for (engine::RectTransform* rect : row) {
        const float width = rect->SizeDelta().x;
        // A slide left over from an earlier Resize() would otherwise compete with the new one for
        // the same position.
        engine::TweenManager::Default().Kill(static_cast<engine::Transform*>(rect));
        engine::TransformTweens::MoveLocalX(*rect, offset + (width - targetWidth * 0.5f),
                                            secondsToResize);
        offset += width;
    }
}

void SmoothHorizontalLayout::ResizeLayoutObject() {
    if (layoutRect) {
        engine::TransformTweens::SizeDelta(*layoutRect, {targetWidth, layoutRect->SizeDelta().y},
                                           secondsToResize);
    }
}

} // namespace OrbitUI
