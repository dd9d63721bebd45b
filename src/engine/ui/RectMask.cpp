#include "engine/ui/RectMask.h"

#include "engine/scene/Canvas.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"

namespace engine {

void RectMask::Draw(DrawList& list) {
    mPushed = false;
    const RectTransform* rect = GetRectTransform();
    // Outside a canvas nothing would pop the clip after the children.
    if (rect == nullptr || GetObject().GetComponentInParent<Canvas>(true) == nullptr) {
        return;
    }
    list.PushClip(ToCorners(rect->WorldCorners()));
    mPushed = true;
}

void RectMask::DrawAfterChildren(DrawList& list) {
    if (mPushed) {
        list.PopClip();
        mPushed = false;
    }
}

} // namespace engine
