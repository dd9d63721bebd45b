/*
 * Spaces the active children of a group evenly round a circle and can turn and resize them. Each
 * pass starts afresh: it gathers the children that take part, works out one angular step from
 * their number and the angle limits, then walks them in order, adding that step to a running
 * angle. Nothing is kept between passes, so a pass can be repeated at any time.
 */
#include "ui/UIRadialLayout.h"

#include "engine/Math.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/LayoutElement.h"

#include <algorithm>
#include <cmath>

namespace OrbitUI {

void UIRadialLayout::OnValueChanged() {
    if (customRebuild) {
        CalculateRadial();
    }
}

void UIRadialLayout::CalculateRadial() {
    engine::RectTransform* self = SelfTransform();
    if (!self) {
        return;
    }
    // Children without a rect transform, inactive ones and those that ignore layout take no slot,
    // so the count used below is that of the placed children alone.
    std::vector<engine::RectTransform*> children;
    for (engine::SceneObject* child : GetObject().Children()) {
        engine::RectTransform* rect = child->GetRectTransform();
        if (!rect || !child->ActiveSelf()) {
            continue;
        }
        const auto* layout = child->GetComponent<engine::LayoutElement>();
        if (layout && layout->IgnoreLayout()) {
            continue;
        }
        children.push_back(rect);
    }
    if (children.empty()) {
        return;
    }
    self->SetSizeDelta({2 * radius, 2 * radius});

    const float n = static_cast<float>(children.size());
    // The arc from the first to the last child when n of them share a full turn evenly. With four
    // children and the default limits of 0 and 360 this is 270, both gaps are 0 and the step is
    // 90, giving 0, 90, 180 and 270 degrees.
    const float full = 360.0f / n * (n - 1);
    const float first = std::min(minAngle, full);
    const float lastGap = std::min(360.0f - maxAngle, full);
    // One child leaves no gap to divide: it sits at the first angle and keeps its width.
    const bool single = children.size() == 1;
    const float step = single ? 0.0f : (full - first - lastGap) / (n - 1);
    // Caps only the step used for widths; the spacing of the children still follows the uncapped
    // one.
    const float widthStep = std::min(step, maxWidthFactor);

    float angle = first + startAngle;
    const float increment = clockwise ? -step : step;
    for (engine::RectTransform* child : children) {
        if (!child->GetObject().ActiveSelf()) {
            continue;
        }
        const float radians = angle * engine::Mathf::DEG2RAD;
        child->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        child->SetPivot({0.5f, 0.5f});
        child->SetLocalPosition(engine::Vector3{std::cos(radians), std::sin(radians), 0} * radius);
        child->SetLocalEulerAngles({0, 0, startElementAngle + (rotateElements ? angle : 0.0f)});
        if (expandChildWidth && !single) {
            const float width = childWidthFromRadius
                                    ? childWidthFactor * widthStep * radius * childWidthRadiusFactor
                                    : widthStep * childWidthFactor;
            child->SetSizeWithCurrentAnchors(engine::RectAxis::HORIZONTAL, width);
        }
        if (expandChildHeight) {
            const float height = childHeightFromRadius
                                     ? radius * childHeightRadiusFactor * childHeight
                                     : childHeight;
            child->SetSizeWithCurrentAnchors(engine::RectAxis::VERTICAL, height);
        }
        angle += increment;
    }
}

} // namespace OrbitUI
