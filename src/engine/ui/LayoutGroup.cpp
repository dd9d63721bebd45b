/*
 * Collects the children that take part in a layout, then places them along the horizontal axis and
 * after that the vertical one. Row and column groups run one routine for both axes, numbered 0 and
 * 1. Along the group's own direction the children divide the room between them; across it each
 * child is fitted on its own. Every placement ends as an inset from the left or top edge plus a
 * size.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/LayoutElement.h"

#include <algorithm>

namespace engine {

void LayoutGroup::Rebuild() {
    CollectChildren();
    if (!SelfTransform()) {
        return;
    }
    CalculateLayoutInputHorizontal();
    SetLayoutHorizontal();
    CalculateLayoutInputVertical();
    SetLayoutVertical();
}

const LayoutElement* LayoutGroup::ElementOf(std::size_t index, const SceneObject& child) {
    if (index >= mElements.size()) {
        mElements.resize(index + 1);
    }
    KnownElement& known = mElements[index];
    // A slot holds for one child at one components version, so a reordered child or a changed
    // component set forces a new lookup. A null element is remembered too, which spares children
    // without one the repeated search.
    if (known.object != &child || known.version != child.ComponentsVersion()) {
        known = {&child, child.ComponentsVersion(), child.GetComponent<LayoutElement>()};
    }
    return known.element;
}

void LayoutGroup::CollectChildren() {
    mChildren.clear();
    const SceneObject& self = GetObject();
    for (std::size_t i = 0; i < self.ChildCount(); ++i) {
        const SceneObject* child = self.Child(i);
        if (!child->ActiveSelf()) {
            continue;
        }
        RectTransform* rect = child->GetRectTransform();
        if (!rect) {
            continue;
        }
        const LayoutElement* element = ElementOf(i, *child);
        if (element && element->Enabled() && element->IgnoreLayout()) {
            continue;
        }
        mChildren.push_back(rect);
    }
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    const int a = static_cast<int>(mAlignment);
    // The enum is a 3 by 3 grid read row by row: MIDDLE_RIGHT is 5, so 5 % 3 = 2 gives 1.0 across
    // and the integer 5 / 3 = 1 gives 0.5 down.
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const RectTransform* self = SelfTransform();
    const float available = self ? self->Size()[axis] : 0;
    const float required =
        requiredSpaceWithoutPadding +
        (axis == 0 ? mPadding.left + mPadding.right : mPadding.top + mPadding.bottom);
    // With 200 available, padding of 10 on both sides and content of 100, the surplus is 80 and
    // centring starts at 10 + 40 = 50. Content that is too large makes the surplus negative, so
    // centred content sticks out on both sides.
    const float surplus = available - required;
    return (axis == 0 ? mPadding.left : mPadding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    if (size < 0) {
        size = child.Size()[axis];
    }
    child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectEdge::LEFT : RectEdge::TOP, pos, size);
}

HorizontalOrVerticalLayoutGroup::ChildSizes
HorizontalOrVerticalLayoutGroup::SizesOf(const RectTransform& child, int axis) const {
    const bool control = axis == 0 ? mControlWidth : mControlHeight;
    const bool expand = axis == 0 ? mForceExpandWidth : mForceExpandHeight;
    const float current = child.Size()[axis];
    // An uncontrolled child has equal minimum and preferred sizes, so its cell never shrinks below
    // its current size.
    ChildSizes sizes{current, current, 0};
    if (control) {
        const LayoutElement* e = child.GetObject().GetComponent<LayoutElement>();
        const bool use = e && e->Enabled();
        const float min = use ? (axis == 0 ? e->MinWidth() : e->MinHeight()) : -1;
        const float preferred = use ? (axis == 0 ? e->PreferredWidth() : e->PreferredHeight()) : -1;
        const float flexible = use ? (axis == 0 ? e->FlexibleWidth() : e->FlexibleHeight()) : -1;
        sizes.min = std::max(0.0f, min);
        // An unset preferred size falls back to the current one, and the result is never below the
        // minimum, which the clamp across the group relies on.
        sizes.preferred = std::max(sizes.min, preferred >= 0 ? preferred : current);
        sizes.flexible = std::max(0.0f, flexible);
    }
    if (expand) {
        // Expanding guarantees a share of at least 1; a larger share from the element stays.
        sizes.flexible = std::max(sizes.flexible, 1.0f);
    }
    return sizes;
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis) {
    const RectTransform* self = SelfTransform();
    const auto& children = RectChildren();
    if (!self || children.empty()) {
        return;
    }
    const bool control = axis == 0 ? mControlWidth : mControlHeight;
    const float alignment = AlignmentOnAxis(axis);
    const LayoutPadding& pad = Padding();
    const float inner =
        self->Size()[axis] - (axis == 0 ? pad.left + pad.right : pad.top + pad.bottom);
    const bool alongMain = (axis == 1) == mVertical;

    if (!alongMain) {
        for (RectTransform* child : children) {
            const ChildSizes s = SizesOf(*child, axis);
            // With inner 100, minimum 20 and preferred 60, the cell is 60, or 100 when flexible;
            // with inner 10 it is 20. The inner max keeps the upper bound from falling below the
            // lower one, which std::clamp requires.
            const float required =
                std::clamp(inner, s.min, s.flexible > 0 ? std::max(inner, s.min) : s.preferred);
            const float start = StartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                const float offsetInCell = (required - child->Size()[axis]) * alignment;
                SetChildAlongAxis(*child, axis, start + offsetInCell);
            }
        }
        return;
    }

    // The early return on an empty list keeps this unsigned subtraction from wrapping.
    const float gaps = mSpacing * static_cast<float>(children.size() - 1);
    float totalMin = gaps;
    float totalPreferred = gaps;
    float totalFlexible = 0;
    // Kept between rebuilds: a layout runs every frame.
    std::vector<ChildSizes>& sizes = mSizes;
    sizes.clear();
    for (RectTransform* child : children) {
        sizes.push_back(SizesOf(*child, axis));
        totalMin += sizes.back().min;
        totalPreferred += sizes.back().preferred;
        totalFlexible += sizes.back().flexible;
    }
    float pos = axis == 0 ? pad.left : pad.top;
    // Only when no child can absorb the spare room is the whole run aligned as a block; otherwise
    // it starts at the padding.
    if (totalFlexible == 0 && totalPreferred < inner) {
        pos = StartOffset(axis, totalPreferred);
    }
    // Minimums totalling 100 and preferred sizes totalling 200 in a room of 150 give 0.5, so a
    // child of 40 to 80 gets 60. Equal totals would divide by zero.
    const float minToPreferred =
        totalMin != totalPreferred
            ? Mathf::Clamp01((inner - totalMin) / (totalPreferred - totalMin))
            : 0.0f;
    // Room of 300 with 200 preferred and four shares adds 25 per share.
    const float perFlexible = inner > totalPreferred && totalFlexible > 0
                                  ? (inner - totalPreferred) / totalFlexible
                                  : 0.0f;
    for (std::size_t i = 0; i < children.size(); ++i) {
        RectTransform& child = *children[i];
        const ChildSizes& s = sizes[i];
        const float size =
            Mathf::LerpUnclamped(s.min, s.preferred, minToPreferred) + s.flexible * perFlexible;
        if (control) {
            SetChildAlongAxis(child, axis, pos, size);
        } else {
            const float offsetInCell = (size - child.Size()[axis]) * alignment;
            SetChildAlongAxis(child, axis, pos + offsetInCell);
        }
        // Advances by the cell, not the child's own size, so an uncontrolled child keeps the spare
        // room around it.
        pos += size + mSpacing;
    }
}

} // namespace engine
