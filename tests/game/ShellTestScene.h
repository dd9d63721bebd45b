#pragma once

#include "engine/app/Engine.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "presentation/GameEffects.h"
#include "save/PlayerSaveState.h"
#include "shell/GameUI.h"
#include "shell/OrbitAPI.h"
#include "shell/OrbitConstants.h"
#include "shell/OrbitRefs.h"

#include <memory>
#include <string>

namespace shell_test {

/// The game's three named roots, the constants, the scene references and the facade, on the
/// headless engine with an overlay canvas in screen pixels.
struct ShellScene {
    explicit ShellScene(bool withFacade = true) {
        // The parts are driven one by one here, never by the start-up sequence.
        OrbitAPI::sStartUpOnStart = false;
        PlayerSaveState::UsePreferenceStore(store);
        engine::HeadlessBackend::Options options;
        options.width = 1080;
        options.height = 1920;
        engine =
            std::make_unique<engine::Engine>(std::make_unique<engine::HeadlessBackend>(options));
        engine::Scene& scene = Scene();
        uiObject = scene.CreateRectObject("_UI");
        canvas = uiObject->AddComponent<engine::Canvas>();
        ui = uiObject->AddComponent<GameUI>();
        ui->canvasMain = canvas;
        effectsObject = scene.CreateObject("_EFFECTS");
        effects = effectsObject->AddComponent<GameEffects>();
        inputObject = scene.CreateObject("InputSystems");
        inputObject->AddComponent<engine::EventSystem>();
        api = scene.CreateObject("OrbitAPI");
        constants = api->AddComponent<OrbitConstants>();
        refs = api->AddComponent<OrbitRefs>();
        if (withFacade) {
            facade = api->AddComponent<OrbitAPI>();
            facade->CopySceneReferences();
        }
    }
    ~ShellScene() {
        engine.reset();
        engine::TweenManager::Default().Clear();
        PlayerSaveState::ResetSharedStores();
        OrbitAPI::playerSaveState.reset();
        OrbitAPI::sStartUpOnStart = true;
    }

    engine::Scene& Scene() { return engine->GetScene(); }
    engine::ScriptedInput& Script() { return engine->Headless()->Script(); }

    /// An image placed by its lower-left corner in screen pixels under `parent` (the UI root).
    engine::SceneObject* AddBox(const std::string& name, float x, float y, float w, float h,
                                engine::SceneObject* parent = nullptr) {
        engine::SceneObject* o = Scene().CreateRectObject(name, parent ? parent : uiObject);
        engine::RectTransform* rect = o->GetRectTransform();
        rect->SetAnchors({0, 0}, {0, 0});
        rect->SetPivot({0, 0});
        rect->SetAnchoredPosition({x, y});
        rect->SetSizeDelta({w, h});
        o->AddComponent<engine::Image>();
        return o;
    }

    std::shared_ptr<engine::MemoryPreferenceStore> store =
        std::make_shared<engine::MemoryPreferenceStore>();
    std::unique_ptr<engine::Engine> engine;
    engine::SceneObject* uiObject = nullptr;
    engine::Canvas* canvas = nullptr;
    GameUI* ui = nullptr;
    engine::SceneObject* effectsObject = nullptr;
    GameEffects* effects = nullptr;
    engine::SceneObject* inputObject = nullptr;
    engine::SceneObject* api = nullptr;
    OrbitConstants* constants = nullptr;
    OrbitRefs* refs = nullptr;
    OrbitAPI* facade = nullptr;
};

} // namespace shell_test
