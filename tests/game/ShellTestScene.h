#pragma once

#include "GameStatics.h"
#include "engine/DebugLog.h"
#include "engine/app/Engine.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "presentation/GameEffects.h"
#include "presentation/Goal.h"
#include "presentation/GoalsContainer.h"
#include "presentation/OrbitParticleSystem.h"
#include "shell/OrbitAPI.h"
#include "stage/GameUI.h"
#include "stage/OrbitConstants.h"
#include "stage/OrbitRefs.h"
#include "ui/SmoothHorizontalLayout.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

namespace shell_test {

/// The game's three named roots, the constants, the scene references and the facade, on the
/// headless engine with an overlay canvas in screen pixels.
struct ShellScene : GameStatics {
    // The parts are driven one by one here, never by the start-up sequence.
    explicit ShellScene(bool withFacade = true) : GameStatics(false) {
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

    /// The goals row across the top of the screen, copying the game's own goal template, set
    /// on the scene references.
    OrbitUI::GoalsContainer* AddGoalsRow() {
        engine::SceneObject* row = AddBox("goals", 0, 1600, 1080, 200);
        auto* goals = row->AddComponent<OrbitUI::GoalsContainer>();
        engine::SceneObject* layoutObject = Scene().CreateRectObject("layout", row);
        goals->layout = layoutObject->AddComponent<OrbitUI::SmoothHorizontalLayout>();
        goals->layout->layoutRect = layoutObject->GetRectTransform();
        goals->goalTemplate = Scene().RegisterPrefab(
            "goalTemplate", [](engine::SceneObject& root) { OrbitUI::BuildGoalTemplate(root); },
            true);
        ui->goalsContainer = goals;
        return goals;
    }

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

/// A named effect whose particles come in one burst and each live `lifetime` seconds.
inline engine::Prefab EffectPrefab(const std::string& name, int burstCount, float duration,
                                   float lifetime) {
    return engine::Prefab(name, [=](engine::SceneObject& root) {
        engine::ParticleEffect effect;
        effect.burstCount = burstCount;
        effect.duration = duration;
        effect.lifetimeMin = effect.lifetimeMax = lifetime;
        auto* ps = root.AddComponent<engine::ParticleSystem>(effect);
        root.AddComponent<OrbitUI::OrbitParticleSystem>()->ps = ps;
    });
}

/// A short burst: every particle is gone a little after 0.25 s.
inline engine::Prefab Burst(const std::string& name) {
    return EffectPrefab(name, 5, 0.1f, 0.15f);
}

/// How many lines of the debug log's ring hold `text`.
inline int CountLines(std::string_view text) {
    const auto lines = engine::DebugLog::Lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [text](const auto& line) {
        return line.find(text) != std::string::npos;
    }));
}

} // namespace shell_test
