#include "content/GameScene.h"

#include "engine/render/Color.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/CanvasScaler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "presentation/GameEffects.h"
#include "shell/AudioManager.h"
#include "shell/GameUI.h"
#include "shell/OrbitAPI.h"
#include "shell/OrbitConstants.h"
#include "shell/OrbitRefs.h"

namespace content {

GameScene BuildGameScene(engine::Scene& scene, const GameSceneOptions& options) {
    GameScene parts;

    engine::SceneObject* cameraObject = scene.CreateObject("Main Camera");
    cameraObject->SetTag("MainCamera");
    parts.camera = cameraObject->AddComponent<engine::Camera>();
    parts.camera->SetBackgroundColor(engine::Color::FromBytes(8, 6, 28));

    parts.uiObject = scene.CreateRectObject("_UI");
    parts.canvas = parts.uiObject->AddComponent<engine::Canvas>();
    // The whole 1080 x 1920 reference stays visible on any screen shape.
    parts.uiObject->AddComponent<engine::CanvasScaler>()->SetScreenMatchMode(
        engine::ScreenMatchMode::EXPAND);
    parts.ui = parts.uiObject->AddComponent<GameUI>();
    parts.ui->canvasMain = parts.canvas;

    parts.effectsObject = scene.CreateObject("_EFFECTS");
    parts.effects = parts.effectsObject->AddComponent<GameEffects>();

    parts.inputSystem = scene.CreateObject("InputSystems");
    parts.inputSystem->AddComponent<engine::EventSystem>();

    parts.apiObject = scene.CreateObject("OrbitAPI");
    parts.constants = parts.apiObject->AddComponent<OrbitConstants>();
    if (options.tuneForPlay) {
        parts.constants->ConfigureForPlay();
    }
    parts.audio = parts.apiObject->AddComponent<AudioManager>();
    parts.refs = parts.apiObject->AddComponent<OrbitRefs>();
    parts.refs->FindReferences();
    if (options.withFacade) {
        parts.api = parts.apiObject->AddComponent<OrbitAPI>();
        parts.api->CopySceneReferences();
    }
    return parts;
}

} // namespace content
