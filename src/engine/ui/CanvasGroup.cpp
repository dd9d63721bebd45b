#include "engine/ui/CanvasGroup.h"

#include "engine/Math.h"
#include "engine/scene/SceneObject.h"

namespace engine {

void CanvasGroup::SetAlpha(float alpha) {
    mAlpha = Mathf::Clamp01(alpha);
}

namespace {

// Calls visit for each enabled group from the object upward, until a group ignores its parents
// or visit returns false.
template <class Visit> void ForEachGroup(const SceneObject& object, Visit visit) {
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        bool stop = false;
        for (std::size_t i = 0; i < o->ComponentCount(); ++i) {
            auto* group = dynamic_cast<const CanvasGroup*>(o->ComponentAt(i));
            if (!group || !group->Enabled()) {
                continue;
            }
            if (!visit(*group)) {
                return;
            }
            stop = stop || group->IgnoreParentGroups();
        }
        if (stop) {
            return;
        }
    }
}

} // namespace

float CanvasGroup::AlphaAt(const SceneObject& object) {
    float alpha = 1.0f;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        alpha *= g.Alpha();
        return true;
    });
    return alpha;
}

bool CanvasGroup::InteractableAt(const SceneObject& object) {
    bool interactable = true;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        interactable = g.Interactable();
        return interactable;
    });
    return interactable;
}

bool CanvasGroup::BlocksRaycastsAt(const SceneObject& object) {
    bool blocks = true;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        blocks = g.BlocksRaycasts();
        return blocks;
    });
    return blocks;
}

} // namespace engine
