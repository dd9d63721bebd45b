/*
 * Derives a picture-only template from the booster template and gives typed access to popped
 * objects. The derived template builds a complete booster, uses its links to find and adjust the
 * icon, count and grey-out, then strips the behaviour.
 */
#include "presentation/BoosterPool.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "presentation/BoosterContainer.h"
#include "ui/OrbitImage.h"

engine::Prefab BoosterPool::PictureOf(const engine::Prefab& booster,
                                      std::shared_ptr<engine::Sprite> icon) {
    if (!booster.Valid()) {
        return {};
    }
    return engine::Prefab(
        booster.Name() + "Picture",
        [booster, icon](engine::SceneObject& root) {
            booster.Build(root);
            // The behaviour's links are the way to the icon and count, so it can be removed only
            // after they have been used.
            if (auto* behaviour = root.GetComponent<OrbitUI::Booster>()) {
                if (behaviour->imageIcon && behaviour->imageIcon->image) {
                    behaviour->imageIcon->image->SetSprite(icon);
                    behaviour->imageIcon->image->SetPreserveAspect(true);
                }
                if (behaviour->textAmount) {
                    behaviour->textAmount->GetObject().SetActive(false);
                }
                behaviour->SetGreyoutImageActive(false);
                root.GetScene().DestroyImmediate(behaviour);
            }
            // The picture rides under the finger: what lies below it must stay reachable.
            for (engine::Image* image : root.GetComponentsInChildren<engine::Image>(true)) {
                image->SetRaycastTarget(false);
            }
        },
        booster.Rect());
}

OrbitUI::Booster* BoosterPool::Get() {
    // Either step can give nullptr: no object from the pool, or an object without a Booster.
    engine::SceneObject* obj = Pop();
    return obj ? obj->GetComponent<OrbitUI::Booster>() : nullptr;
}
