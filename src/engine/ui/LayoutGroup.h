#pragma once

#include "engine/Math.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <vector>

namespace engine {

class LayoutElement;
class RectTransform;
class SceneObject;

/// Inner margin of a layout group, in the rect's local units.
struct LayoutPadding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

/// Where children sit in spare room, from the upper-left to the lower-right corner.
enum class ChildAlignment {
    UPPER_LEFT = 0,
    UPPER_CENTER = 1,
    UPPER_RIGHT = 2,
    MIDDLE_LEFT = 3,
    MIDDLE_CENTER = 4,
    MIDDLE_RIGHT = 5,
    LOWER_LEFT = 6,
    LOWER_CENTER = 7,
    LOWER_RIGHT = 8,
    MAX_CHILD_ALIGNMENT = 9
};

/// Base of components that place the children of their rect transform. The layout runs when the
/// group is enabled and every frame after that (its Update), or at once through Rebuild(): first
/// the horizontal input and placement, then the vertical ones. Children that are inactive, have
/// no rect transform or are marked to be ignored by a LayoutElement take no part.
class LayoutGroup : public Component {
public:
    const LayoutPadding& Padding() const { return mPadding; }
    void SetPadding(const LayoutPadding& padding) { mPadding = padding; }
    ChildAlignment GetChildAlignment() const { return mAlignment; }
    void SetChildAlignment(ChildAlignment alignment) { mAlignment = alignment; }

    /// Lays the children out now.
    void Rebuild();

    /// Called by Rebuild, in this order, after RectChildren() has been collected. Derived groups
    /// override the ones they need.
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual void SetLayoutHorizontal() {}
    virtual void SetLayoutVertical() {}

    /// The own rect transform; nullptr when the object has none.
    RectTransform* SelfTransform() const { return GetRectTransform(); }
    /// The children taking part, in child order, as collected by the last Rebuild (valid until the
    /// tree changes).
    const std::vector<RectTransform*>& RectChildren() const { return mChildren; }

protected:
    void OnEnable() override { Rebuild(); }
    void Update() override { Rebuild(); }

    /// Refreshes RectChildren().
    void CollectChildren();
    /// 0, 0.5 or 1: where spare room puts children along an axis (0 horizontal, 1 vertical; the
    /// vertical one measured from the top).
    float AlignmentOnAxis(int axis) const;
    /// Offset from the leading edge (left, or top) for content of that size along an axis.
    float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
    /// Places a child along an axis at `pos` from the leading edge, with `size`, or keeping its
    /// own size when size is below zero.
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size = -1);

private:
    /// The layout element of the child at that index, looked up again only when the child or
    /// its components changed: the layout runs every frame.
    const LayoutElement* ElementOf(std::size_t index, const SceneObject& child);

    struct KnownElement {
        const SceneObject* object = nullptr;
        uint64_t version = 0;
        const LayoutElement* element = nullptr;
    };

    LayoutPadding mPadding;
    ChildAlignment mAlignment = ChildAlignment::UPPER_LEFT;
    std::vector<RectTransform*> mChildren;
    std::vector<KnownElement> mElements;
};

/// Children in a row (horizontal) or a column (vertical, top to bottom) with spacing between.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float Spacing() const { return mSpacing; }
    void SetSpacing(float spacing) { mSpacing = spacing; }
    /// Spare room is shared out among the children (as room around them when their size is not
    /// controlled).
    bool ChildForceExpandWidth() const { return mForceExpandWidth; }
    void SetChildForceExpandWidth(bool v) { mForceExpandWidth = v; }
    bool ChildForceExpandHeight() const { return mForceExpandHeight; }
    void SetChildForceExpandHeight(bool v) { mForceExpandHeight = v; }
    /// The group sets the children's sizes (else they keep theirs).
    bool ChildControlWidth() const { return mControlWidth; }
    void SetChildControlWidth(bool v) { mControlWidth = v; }
    bool ChildControlHeight() const { return mControlHeight; }
    void SetChildControlHeight(bool v) { mControlHeight = v; }

    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1); }

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : mVertical(vertical) {}

private:
    struct ChildSizes {
        float min, preferred, flexible;
    };
    ChildSizes SizesOf(const RectTransform& child, int axis) const;
    void SetChildrenAlongAxis(int axis);

    bool mVertical;
    float mSpacing = 0;
    bool mForceExpandWidth = true;
    bool mForceExpandHeight = true;
    bool mControlWidth = false;
    bool mControlHeight = false;
    std::vector<ChildSizes> mSizes;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

} // namespace engine
