// The start-up sequence: from launch to the first playable level, each step waiting for the one
// before, ending in the main loop.

#include "shell/OrbitAPI.h"

#include "core/GameManager.h"
#include "debug/DebugSettingsManager.h"
#include "engine/DebugLog.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Layers.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "input/ControlManagers.h"
#include "input/UserExperienceManagerNormal.h"
#include "level/LevelManager.h"
#include "presentation/AnimUtils.h"
#include "presentation/GameEffects.h"
#include "presentation/OrbitParticleSystem.h"
#include "progress/PlayerProgress.h"
#include "save/PlayerSaveState.h"
#include "shell/AdManager.h"
#include "shell/SettingsManager.h"
#include "shell/SplashScreenManager.h"
#include "stage/CameraWrapper.h"
#include "stage/GameUI.h"
#include "stage/OrbitRefs.h"
#include "ui/OrbitWindow.h"
#include "ui/UIBuildFactory.h"

#include <algorithm>
#include <string>

namespace {

constexpr float FIRST_STEP_DELAY = 0.1f;
constexpr float SPARKLE_INTERVAL = 0.5f;
constexpr int BACKEND_PASSES = 5;
// A first launch opens the cloud save no earlier than this after launch.
constexpr double FIRST_RUN_SAVE_WAIT = 6.0;
constexpr float CLOUD_READ_WAIT = 1.0f;
constexpr float START_PULSE_AMOUNT = 0.1f;
constexpr float START_PULSE_DURATION = 0.35f;
constexpr float REFERENCE_HEIGHT = 1920.0f;
// The banner's strip at the top of the reference screen, which the progress panel moves below.
constexpr float BANNER_SPACE = 193.0f;
constexpr float SPLASH_SECONDS = 5.0f;
constexpr int SPLASH_ANIMALS = 100;

std::string Seconds(double value) {
    return std::to_string(value);
}

bool Switch(bool DebugSettings::*field) {
    return DebugSettingsManager::Current().*field;
}

} // namespace

void OrbitAPI::Start() {
    if (!sStartUpOnStart) {
        return;
    }
    StartRoutine(InitializeGame(), "InitializeGame");
}

engine::Routine OrbitAPI::InitializeGame() {
    mStartTime = engine::Time::RealtimeSinceStartup();
    co_await engine::WaitSecondsRealtime{FIRST_STEP_DELAY};

    CopySceneReferences();
    const bool mainMenu = Switch(&DebugSettings::MAIN_MENU);
    OrbitUI::MainMenuWindow* menu = ui ? ui->windowMainMenu : nullptr;
    SplashScreenManager* splash = ui ? ui->splashScreen : nullptr;
    if (mainMenu) {
        if (menu) {
            menu->Show();
            engine::DebugLog::Log("start-up: main menu shown at " +
                                  Seconds(engine::Time::RealtimeSinceStartup()));
        }
        if (splash && splash->go) {
            splash->go->SetActive(true);
            splash->Run(SPLASH_SECONDS, SPLASH_ANIMALS);
        }
    } else {
        if (menu) {
            menu->Close();
        }
        if (splash && splash->go) {
            splash->go->SetActive(false);
        }
        isMenuClosing = true;
    }
    mLevelManagerOwner = std::make_unique<LevelManager>(ui, effects);
    levelManager = mLevelManagerOwner.get();
    SetLevelCycle([this] { return levelManager->Update(); });
    mSettingsManagerOwner = std::make_unique<SettingsManager>(ui, effects);
    settingsManager = mSettingsManagerOwner.get();
    ShowMainMenu();
    co_await engine::WaitSecondsRealtime{FIRST_STEP_DELAY};

    BuildUI(false);
    co_await WaitForCloudLogin();

    co_await SetupBackend();

    ToggleActiveUIElements(engine::Layers::FromName("Menu"));
    const bool firstRun = IsFirstRun();
    if (firstRun) {
        engine::DebugLog::Log("savegame-: 1 waiting 3, " +
                              Seconds(engine::Time::RealtimeSinceStartup()));
    }
    if (menu && menu->buttonStart) {
        menu->buttonStart->SetInteractable(true);
        AnimUtils::AnimatedJellyScale(menu->buttonStart->GetTransform(), START_PULSE_AMOUNT,
                                      START_PULSE_DURATION, engine::Ease::LINEAR, false)
            .SetLoops(-1)
            .SetAmbient();
    }
    co_await WaitForMainMenuToClose();

    const double now = engine::Time::RealtimeSinceStartup();
    const double elapsed = now - mStartTime;
    engine::DebugLog::Log("savegame-: 2 elapsed " + Seconds(elapsed) + " start " +
                          Seconds(mStartTime) + " endtiem " + Seconds(now));
    // The wait keeps a player who pressed start early from opening the save too soon; with no
    // menu there is no press to wait behind, and the level starts as soon as the board is ready.
    if (elapsed < FIRST_RUN_SAVE_WAIT && firstRun && mainMenu) {
        engine::DebugLog::Log("savegame-: 3 waiting " + Seconds(elapsed) + ", " + Seconds(now));
        co_await HoldWithSparkles(static_cast<float>(FIRST_RUN_SAVE_WAIT - elapsed) + 1.0f);
    }

    OpenSave("TI11");
    engine::DebugLog::Log("gamesave-: waiting 1 ," + Seconds(engine::Time::RealtimeSinceStartup()));
    co_await engine::WaitSecondsRealtime{CLOUD_READ_WAIT};

    engine::DebugLog::Log("savegame-: setting up frontend");
    co_await levelManager->SetupFrontend();

    SetupAds();
    engine::DebugLog::Log("savegame-: setting up game");
    co_await levelManager->StartGame();

    engine::DebugLog::Log("start-up: level playable at " +
                          Seconds(engine::Time::RealtimeSinceStartup()));
    mMainLoopRunning = true;
    co_await StartMainLoop();
}

engine::Routine OrbitAPI::WaitForCloudLogin() {
    float waited = 0.0f;
    while (!(playerSaveState && playerSaveState->IsCloudLoadingCompleted())) {
        if (waited >= CLOUD_WAIT_LIMIT) {
            // A late answer is still taken, and cannot take the progress back.
            engine::DebugLog::LogWarning("savegame-: no answer from the cloud after " +
                                         Seconds(waited) +
                                         " s; going on with the values on this device");
            co_return;
        }
        ShowSparkles();
        co_await engine::WaitSecondsRealtime{SPARKLE_INTERVAL};
        waited += SPARKLE_INTERVAL;
    }
}

engine::Routine OrbitAPI::SetupBackend() {
    // A game started again in the same process must not take the last run's board for this one.
    UserExperienceManagerNormal::IsBoardReady = false;
    InstallControlManagers(*gameManager);
    co_await gameManager->StartUp();
    for (int pass = 0; pass < BACKEND_PASSES; ++pass) {
        co_await gameManager->RunFrame();
    }
    while (!UserExperienceManagerNormal::IsBoardReady) {
        co_await engine::NextFrame{};
    }
}

bool OrbitAPI::IsFirstRun() {
    if (!mFirstRun) {
        mFirstRun = PlayerSaveState::IsFirstRun();
    }
    return *mFirstRun;
}

void OrbitAPI::OpenSave(const std::string& log) {
    engine::DebugLog::Log("savegame-: " + log + " time " +
                          Seconds(engine::Time::RealtimeSinceStartup()));
    // Opened and read again only for a signed-in player; otherwise the local values stand.
    if (playerSaveState) {
        playerSaveState->OpenSavedGame(PlayerSaveState::SAVE_GAME_NAME);
    }
}

void OrbitAPI::ShowMainMenu() {
    if (!Switch(&DebugSettings::MAIN_MENU) || !ui || !ui->windowMainMenu) {
        return;
    }
    if (ui->windowMainMenu->buttonStart) {
        ui->windowMainMenu->buttonStart->SetInteractable(false);
    }
    ui->windowMainMenu->Show();
}

void OrbitAPI::BuildUI(bool force) {
    // Without a settings component the switch reads as on until the first build.
    DebugSettingsManager* settings = DebugSettingsManager::Instance;
    const bool autoBuild = settings ? settings->AUTO_BUILD_UI : !uiBuildFactory;
    if (!autoBuild && !force) {
        return;
    }
    if (settings) {
        settings->AUTO_BUILD_UI = false;
    }
    uiBuildFactory = std::make_unique<OrbitUI::UIBuildFactory>(OrbitRefs::uiBootstrapFilesDir);
    uiBuildFactory->Build();
}

void OrbitAPI::SetupAds() {
    engine::RectTransform* panel =
        ui && ui->playerProgress ? ui->playerProgress->GetObject().GetRectTransform() : nullptr;
    if (Switch(&DebugSettings::ALLOW_ADS)) {
        if (panel) {
            // Below the banner at the top centre. The panel keeps its size: its parts fill it.
            panel->SetPivot({0.5f, 1.0f});
            panel->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
            panel->SetAnchoredPosition({0.0f, -BANNER_SPACE});
        }
        if (AdManager::Instance) {
            StartRoutine(AdManager::Instance->ShowBannerWhenReady(), "ShowBannerWhenReady");
        }
        return;
    }
    const float height = static_cast<float>(engine::Screen::Height());
    const float notch =
        height > 0.0f ? (height - engine::Screen::SafeArea().height) * REFERENCE_HEIGHT / height
                      : 0.0f;
    engine::DebugLog::Log("Notch size " + std::to_string(notch));
    if (panel) {
        // Below the notch, and never closer to the top edge than the panel was laid out (its rim
        // would run off the screen).
        panel->SetAnchoredPosition(
            {panel->AnchoredPosition().x, std::min(panel->AnchoredPosition().y, -notch)});
    }
    if (AdManager::Instance) {
        AdManager::Instance->HideBannerAd();
    }
}

void OrbitAPI::ShowSparkles() {
    ShowSparkles(engine::Random::Generator());
}

void OrbitAPI::ShowSparkles(engine::RandomGenerator& random) {
    if (!effects) {
        return;
    }
    engine::Camera* camera = CameraWrapper::Main();
    for (int i = 0; i < 2; ++i) {
        OrbitUI::OrbitParticleSystem* sparkle = effects->GetParticleSystem("sparkleArea");
        if (!sparkle || !camera) {
            continue;
        }
        const float x = random.Range(0.0f, 1.0f);
        const float y = random.Range(0.0f, 1.0f);
        sparkle->Play(camera->ViewportToWorldPoint({x, y, 100.0f}));
    }
}

engine::Routine OrbitAPI::HoldWithSparkles(float seconds) {
    // The menu flies off meanwhile; sparkles over the sky tell the player the garden is on its
    // way. They draw from a generator of their own: a wait must not shift the game's sequence.
    engine::RandomGenerator cosmetic(sRandomSeed);
    while (seconds > 0.0f) {
        ShowSparkles(cosmetic);
        const float step = std::min(seconds, SPARKLE_INTERVAL);
        seconds -= step;
        co_await engine::WaitSecondsRealtime{step};
    }
}

engine::Routine OrbitAPI::WaitForSecondsWithSparkles(float seconds, float interval) {
    while (seconds > 0.0f) {
        seconds -= interval;
        ShowSparkles();
        co_await engine::WaitSecondsRealtime{interval};
    }
    co_await engine::NextFrame{};
}

void OrbitAPI::AnimateCloseMainMenu() {
    isMenuClosing = true;
    StartRoutine(AnimateMainMenu(), "AnimateMainMenu");
}

engine::Routine OrbitAPI::AnimateMainMenu() {
    OrbitUI::MainMenuWindow* menu = ui ? ui->windowMainMenu : nullptr;
    if (!menu) {
        co_return;
    }
    if (menu->buttonStart) {
        menu->buttonStart->SetInteractable(false);
        engine::Transform& start = menu->buttonStart->GetTransform();
        if (engine::Transform* parent = start.Parent()) {
            MoveOut(*parent, start.Position() * -2.0f, 2.0f, nullptr);
        }
    }
    engine::Transform& window = menu->GetTransform();
    engine::Tween leaving =
        MoveOut(window, window.Position() * -1.0f, 5.0f, [menu] { menu->Close(); });
    co_await leaving;
}

engine::Tween OrbitAPI::MoveOut(engine::Transform& t, engine::Vector3 dir, float time,
                                std::function<void()> callback) {
    engine::Tween tween = engine::TransformTweens::Move(t, dir, time, false);
    tween.SetEase(engine::Ease::IN_OUT_ELASTIC);
    if (callback) {
        tween.OnComplete(std::move(callback));
    }
    return tween;
}

engine::Tween OrbitAPI::FadeOut(engine::CanvasGroup& cg, float time,
                                std::function<void()> callback) {
    engine::Tween tween = engine::TransformTweens::Fade(cg, 0.1f, time);
    if (callback) {
        tween.OnComplete(std::move(callback));
    }
    return tween;
}
