/*
 * Creates the tray's boosters from a template and switches them on or off as a group or by kind.
 * The boosters list is the shared state: creation appends to it, and lookup, activation and hit
 * testing walk it, skipping null entries. Each booster gets a pointer back to this container,
 * which it uses during a drag to disable the others.
 */
#include "presentation/BoosterContainer.h"

#include "engine/DebugLog.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "save/BoosterSaveState.h"
#include "ui/NumberText.h"
#include "ui/OrbitImage.h"
#include "ui/UIUtils.h"

#include <string>

namespace OrbitUI {

Booster* BoosterContainer::CreateBooster(int id, int count) {
    if (count < 0 || !boosterTemplate.Valid()) {
        return nullptr;
    }
    engine::SceneObject* parent = parentLayout ? &parentLayout->GetObject() : &GetObject();
    engine::SceneObject* copy = GetScene().Instantiate(boosterTemplate, parent);
    if (!copy) {
        return nullptr;
    }
    copy->SetName("Booster id:" + std::to_string(id));
    copy->SetActive(true);
    auto* booster = copy->GetComponent<Booster>();
    if (!booster) {
        // A template without a Booster is of no use here, so its copy is removed before anything
        // is listed.
        copy->DestroyImmediate();
        return nullptr;
    }
    boosters.push_back(booster);
    booster->SetID(id);
    // The save state is linked before the booster can be used, because later incremental changes
    // save through it.
    booster->boosterSaveState = boosterSaveState;
    booster->container = this;
    // An absolute change, so showing the starting count writes nothing to the save. A count of 0
    // is accepted and shows as grey.
    booster->Add(count, false);
    // An id outside the sprite list keeps the template's own picture.
    if (id >= 0 && id < static_cast<int>(boosterSprites.size())) {
        booster->SetSprite(boosterSprites[id]);
    }
    return booster;
}

Booster* BoosterContainer::Find(int id) const {
    for (Booster* booster : boosters) {
        // If two boosters share an id, the one created first is returned.
        if (booster && booster->typeID == id) {
            return booster;
        }
    }
    return nullptr;
}

engine::RectTransform* BoosterContainer::GetRectTransform(int id) const {
    Booster* booster = Find(id);
    return booster ? booster->GetRectTransform() : nullptr;
}

void BoosterContainer::SetBoostersActive(bool active) {
    for (Booster* booster : boosters) {
        if (booster) {
            SetBoosterActive(booster->typeID, active);
        }
    }
}

void BoosterContainer::SetBoosterActive(int typeID, bool active) {
    Booster* booster = Find(typeID);
    if (!booster) {
        return;
    }
    booster->isBoosterActive = active;
    // With a count of 2, false greys the icon and true clears it. With 0 only the flag changes,
    // since Add has already greyed the icon.
    if (booster->count > 0) {
        booster->SetGreyoutImageActive(!active);
    }
}

bool BoosterContainer::IsInBounds(engine::Vector3 position, OrbitUIElement*& intersected_obj) {
    if (!rectTransform) {
        SetRectTransformLink();
    }
    // Converted once and then kept; here the screen rectangle is only logged, and the boosters
    // decide the hit.
    if (rectTransform && !hasCalculatedRect) {
        screenSpaceRect = UIUtils::RectTransformToScreenSpace(*rectTransform);
        hasCalculatedRect = true;
    }
    const std::string pos =
        "Boosters: IsInBounds: pos=" + NumberText(position.x) + ", " + NumberText(position.y);
    if (rectTransform) {
        const engine::Vector3 world = rectTransform->Position();
        const engine::Vector2 size = rectTransform->Size();
        engine::DebugLog::Log(pos + " rect.p=" + NumberText(world.x) + ", " + NumberText(world.y) +
                              "  rect.s=" + NumberText(size.x) + ", " + NumberText(size.y));
    }
    const engine::Rect& r = screenSpaceRect;
    engine::DebugLog::Log(pos + " rect.p=" + NumberText(r.x) + ", " + NumberText(r.y) +
                          "  rect.s=" + NumberText(r.width) + ", " + NumberText(r.height));
    // Only the boosters count: a touch on the tray between them is on nothing.
    intersected_obj = nullptr;
    for (Booster* booster : boosters) {
        if (booster && booster->IsInBounds(position, intersected_obj)) {
            return true;
        }
    }
    // Cleared again, so a miss reports no element even if one of the failed tests wrote to it.
    intersected_obj = nullptr;
    return false;
}

} // namespace OrbitUI
