#include "engine/ui/CanvasGroup.h"

#include "engine/Math.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace engine {

CanvasGroup::CanvasGroup() {
    ++sGeneration;
}

CanvasGroup::~CanvasGroup() {
    ++sGeneration;
}

void CanvasGroup::SetAlpha(float alpha) {
    mAlpha = Mathf::Clamp01(alpha);
}

namespace {

// Calls visit for each enabled group from the object upward, until a group ignores its parents
// or visit returns false. Groups are few, so they are matched against the ancestors by pointer.
template <class Visit>
void ForEachGroup(const std::vector<CanvasGroup*>& groups, const SceneObject& object, Visit visit) {
    if (groups.empty()) {
        return;
    }
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        bool stop = false;
        for (const CanvasGroup* group : groups) {
            if (&group->GetObject() != o || !group->Enabled()) {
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
    ForEachGroup(All(), object, [&](const CanvasGroup& g) {
        alpha *= g.Alpha();
        return true;
    });
    return alpha;
}

bool CanvasGroup::InteractableAt(const SceneObject& object) {
    bool interactable = true;
    ForEachGroup(All(), object, [&](const CanvasGroup& g) {
        interactable = g.Interactable();
        return interactable;
    });
    return interactable;
}

bool CanvasGroup::BlocksRaycastsAt(const SceneObject& object) {
    bool blocks = true;
    ForEachGroup(All(), object, [&](const CanvasGroup& g) {
        blocks = g.BlocksRaycasts();
        return blocks;
    });
    return blocks;
}

} // namespace engine
