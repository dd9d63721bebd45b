#include "content/GameScene.h"
#include "content/PlayTuning.h"

#include "content/AdViews.h"
#include "content/Art.h"
#include "content/Effects.h"
#include "content/FrontDoor.h"
#include "content/Layout.h"
#include "content/PlatformViews.h"
#include "content/SceneAudio.h"
#include "content/SceneBuilders.h"
#include "content/ServiceConfig.h"
#include "content/Sounds.h"

#include "audio/AudioManager.h"
#include "audio/GameSounds.h"
#include "debug/DebugSettingsManager.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/CanvasScaler.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "presentation/Board.h"
#include "presentation/GameEffects.h"
#include "shell/AdManager.h"
#include "shell/KeyboardPlay.h"
#include "shell/OrbitAPI.h"
#include "stage/GameUI.h"
#include "stage/OrbitConstants.h"
#include "stage/OrbitRefs.h"
#include "ui/OrbitWindow.h"
#include "ui/UIUtils.h"

#include <future>

namespace content {

namespace {

/// The layer of the menus and windows, which the UI root's show-and-hide leaves alone.
constexpr int MENU_LAYER = 8;

void PutWindowsOnTheMenuLayer(GameScene& parts) {
    if (engine::Layers::FromName("Menu") < 0) {
        engine::Layers::SetName(MENU_LAYER, "Menu");
    }
    const int menu = engine::Layers::FromName("Menu");
    for (OrbitUI::OrbitWindow* window :
         {static_cast<OrbitUI::OrbitWindow*>(parts.ui->windowMissionSuccess),
          static_cast<OrbitUI::OrbitWindow*>(parts.ui->windowMissionFailed)}) {
        window->GetObject().SetLayer(menu);
    }
}

void BuildEffectsRoot(engine::Scene& scene, GameScene& parts) {
    parts.effectsObject = scene.CreateRectObject("_EFFECTS");
    // Effects draw over the whole UI, in the same screen pixels.
    auto* canvas = parts.effectsObject->AddComponent<engine::Canvas>();
    canvas->SetSortingOrder(10);
    parts.effects = parts.effectsObject->AddComponent<GameEffects>();
    Effects::AddTemplates(scene, *parts.effects);
    auto* audio = parts.effectsObject->AddComponent<SceneAudio>();
    audio->makeMusic = [] { return Sounds::Music(); };
    audio->effects = parts.effects;
    parts.effects->musicAudio = audio->Music();
    parts.effects->effectsAudio = audio->Effects();
}

} // namespace

GameScene BuildGameScene(engine::Scene& scene, const GameSceneOptions& options) {
    // The sound effects are made on a worker while the artwork is painted here; the audio
    // manager below takes them once made.
    std::future<void> sounds = std::async(std::launch::async, [] { Sounds::All(); });
    Art::PaintAll();
    GameScene parts;
    // The first root, so the last to be made up and the first to go: the facade owns the plain
    // objects that point into the views, and they must be gone before the views are. Its
    // components are added once the views stand.
    parts.apiObject = scene.CreateObject("OrbitAPI");
    parts.camera = BuildCamera(scene);

    parts.uiObject = scene.CreateRectObject("_UI");
    parts.canvas = parts.uiObject->AddComponent<engine::Canvas>();
    // The whole 1080 x 1920 reference stays visible on any screen shape.
    parts.uiObject->AddComponent<engine::CanvasScaler>()->SetScreenMatchMode(
        engine::ScreenMatchMode::EXPAND);
    OrbitUI::UIUtils::SetMainCanvas(parts.canvas);
    parts.ui = parts.uiObject->AddComponent<GameUI>();
    parts.ui->builtInLayout = BuiltInLayout();
    parts.ui->canvasMain = parts.canvas;
    BuildBackdrop(scene);

    // Children of the UI root draw in this order: background scene, panel, goals, board, tray,
    // boss, windows, tutorial overlay.
    engine::SceneObject* bgScene = BuildBackgroundScene(scene, parts);
    BuildHud(scene, parts);
    BuildBoard(scene, parts, bgScene);
    BuildTrayBossAndWindows(scene, parts);
    BuildGuides(scene, parts);
    if (engine::SceneObject* bigShip = parts.uiObject->FindChild("ExtraLargeShip")) {
        // The goals fly into it: it passes over them, under the windows.
        bigShip->SetSiblingIndex(parts.ui->windowMissionSuccess->GetObject().SiblingIndex());
    }
    PutWindowsOnTheMenuLayer(parts);
    BuildFrontDoor(scene, parts);
    BuildPrizeWheel(scene, parts);
    BuildComfortSettings(scene, parts);
    BuildTrayHint(scene, parts);
    BuildStartUpCurtain(scene, parts);
    parts.ui->playerProgress = parts.progress;
    parts.ui->goalsContainer = parts.goals;
    parts.ui->board = parts.board;
    parts.ui->visualBoard = parts.board;
    parts.ui->boosterContainer = parts.boosters;
    parts.ui->boss = parts.boss;
    parts.ui->markers = parts.markers;
    parts.ui->Reload();

    BuildEffectsRoot(scene, parts);
    KeyboardPlay* keys = BuildKeyboardPlay(scene, parts);

    parts.ads = BuildHouseAdViews(scene);
    const PlatformViews system = BuildPlatformViews(scene);
    parts.systemObject = system.root;
    parts.toasts = system.toasts;
    parts.review = system.review;
    keys->AddDialog(*system.review, system.review->Watch());
    platform::ServiceSettings::Use(DefaultServiceSettings());

    parts.inputSystem = scene.CreateObject("InputSystems");
    parts.inputSystem->AddComponent<engine::EventSystem>();

    parts.constants = parts.apiObject->AddComponent<OrbitConstants>();
    if (options.tuneForPlay) {
        TuneForPlay(*parts.constants);
        // A score popup lives as long as its rise: long enough here to read the number.
        parts.constants->COIN_FLYING_SPEED = 0.4f;
    }
    parts.debugSettings = parts.apiObject->AddComponent<DebugSettingsManager>();
    parts.debugSettings->MAIN_MENU = options.mainMenu;
    parts.audio = parts.apiObject->AddComponent<AudioManager>();
    parts.audio->audioClips = Sounds::All();
    // One source for every sound effect, so the sound switch silences the named ones too.
    parts.audio->effectsSource = parts.effects->effectsAudio;
    parts.audio->musicSource = parts.effects->musicAudio;
    parts.effectsObject->GetComponent<SceneAudio>()->audioManager = parts.audio;
    parts.adManager = parts.apiObject->AddComponent<AdManager>();
    parts.sounds = parts.apiObject->AddComponent<GameSounds>();
    parts.sounds->audioClips = parts.audio->audioClips;
    parts.refs = parts.apiObject->AddComponent<OrbitRefs>();
    parts.refs->FindReferences();
    if (options.withFacade) {
        parts.api = parts.apiObject->AddComponent<OrbitAPI>();
        parts.api->CopySceneReferences();
    }
    return parts;
}

} // namespace content
