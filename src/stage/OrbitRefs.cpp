/*
 * Finds the UI root, the effects and the input object by name and publishes them as statics for
 * code outside the scene.
 */
#include "stage/OrbitRefs.h"

#include "engine/DebugLog.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "presentation/GameEffects.h"
#include "stage/GameUI.h"

OrbitRefs::~OrbitRefs() {
    // If a newer instance has already taken over, its references must survive the end of this one.
    if (Instance == this) {
        Instance = nullptr;
        ui = nullptr;
        effects = nullptr;
        inputSystem = nullptr;
    }
}

void OrbitRefs::Awake() {
    Instance = this;
    FindReferences();
}

void OrbitRefs::FindReferences() {
    engine::Scene& scene = GetScene();
    engine::SceneObject* uiObject = scene.Find("_UI", true);
    // A failed lookup overwrites an earlier reference with null, so readers have to check.
    ui = uiObject ? uiObject->GetComponent<GameUI>() : nullptr;
    engine::SceneObject* effectsObject = scene.Find("_EFFECTS", true);
    effects = effectsObject ? effectsObject->GetComponent<GameEffects>() : nullptr;
    inputSystem = scene.Find("InputSystems", true);
    if (!ui || !effects || !inputSystem) {
        engine::DebugLog::LogWarning("The scene lacks one of _UI, _EFFECTS and InputSystems");
    }
}
