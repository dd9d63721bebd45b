#include "presentation/BoosterContainer.h"

#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "presentation/AnimUtils.h"
#include "save/BoosterSaveState.h"
#include "ui/OrbitImage.h"

#include <string>

namespace OrbitUI {

void Booster::Start() {
    startLocation = GetTransform().Position();
}

void Booster::Add(int amount, bool isIncremental) {
    if (isIncremental) {
        count += amount;
        if (boosterSaveState) {
            boosterSaveState->Save(typeID, count);
        }
    } else {
        count = amount;
    }
    SetGreyoutImageActive(count <= 0);
    engine::TweenManager::Default().Kill(&GetTransform());
    AnimUtils::AnimatedJellyScale(GetTransform(), 0.25f, 0.2f, engine::Ease::LINEAR, true);
    if (textAmount) {
        textAmount->SetText("x " + std::to_string(count));
    }
}

void Booster::SetGreyoutImageActive(bool active) {
    if (imageGreyOut) {
        imageGreyOut->GetObject().SetActive(active);
    }
}

void Booster::SetSprite(std::shared_ptr<engine::Sprite> sprite) {
    if (imageIcon && imageIcon->image) {
        imageIcon->image->SetSprite(std::move(sprite));
        imageIcon->image->SetPreserveAspect(true);
    }
}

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
        copy->DestroyImmediate();
        return nullptr;
    }
    boosters.push_back(booster);
    booster->SetID(id);
    booster->boosterSaveState = boosterSaveState;
    booster->container = this;
    booster->Add(count, false);
    if (id >= 0 && id < static_cast<int>(boosterSprites.size())) {
        booster->SetSprite(boosterSprites[id]);
    }
    return booster;
}

Booster* BoosterContainer::Find(int id) const {
    for (Booster* booster : boosters) {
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
    if (booster->count > 0) {
        booster->SetGreyoutImageActive(!active);
    }
}

} // namespace OrbitUI
