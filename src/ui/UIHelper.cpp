/*
 * Keeps a global list of raw pointers for hit tests. A UIObject adds itself on construction,
 * taking its slot index as its number, and its destructor nulls the slot, so the list owns nothing
 * and the hit test skips the gaps.
 */
#include "ui/UIHelper.h"

namespace OrbitUI {

std::vector<UIObject*> UIHelper::sUIObjectList;

UIObject::UIObject(engine::Rect rect) : mBounds(rect), mName(UIHelper::RegisterUIObject(this)) {}

UIObject::~UIObject() {
    UIHelper::Unregister(this);
}

bool UIObject::IsInBounds(engine::Vector2 p) const {
    return p.x >= mBounds.x && p.x < mBounds.x + mBounds.width && p.y >= mBounds.y &&
           p.y < mBounds.y + mBounds.height;
}

std::unique_ptr<UIObject> UIHelper::CreateObject(engine::Rect rect) {
    return std::make_unique<UIObject>(rect);
}

int UIHelper::RegisterUIObject(UIObject* obj) {
    const int count = static_cast<int>(sUIObjectList.size());
    sUIObjectList.push_back(obj);
    return count;
}

bool UIHelper::IsInBounds(engine::Vector2 position, UIObject*& obj) {
    bool any = false;
    for (UIObject* candidate : sUIObjectList) {
        if (candidate && candidate->IsInBounds(position)) {
            obj = candidate;
            any = true;
        }
    }
    return any;
}

void UIHelper::ClearObjectList() {
    // Clearing restarts the numbering at 0, while objects still alive keep their old numbers and
    // are no longer hit.
    sUIObjectList.clear();
}

void UIHelper::Unregister(UIObject* obj) {
    for (UIObject*& slot : sUIObjectList) {
        if (slot == obj) {
            slot = nullptr;
        }
    }
}

} // namespace OrbitUI
