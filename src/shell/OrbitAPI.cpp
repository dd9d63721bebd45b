/*
 * Forwards calls from views and the scene to the level manager, input system, UI, ads and save
 * state, and holds the loop that drives the game core. Awake publishes the instance, starts the
 * services and makes the game core and the save state; the start-up sequence then fills in the
 * scene references and the level manager. Once start-up is over, control stays in StartMainLoop,
 * while sign-in answers and focus or quit events arrive from outside and end in the save state.
 */
#include "shell/OrbitAPI.h"

#include "core/GameManager.h"
#include "debug/DebugSettingsManager.h"
#include "engine/DebugLog.h"
#include "engine/Random.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "level/LevelManager.h"
#include "platform/GameServices.h"
#include "presentation/VisualBoardManager.h"
#include "save/GameSave.h"
#include "save/PlayerSaveState.h"
#include "shell/AdManager.h"
#include "shell/SettingsManager.h"
#include "stage/CameraWrapper.h"
#include "stage/GameUI.h"
#include "stage/OrbitRefs.h"
#include "tutorial/TutorialSystem.h"
#include "ui/UIBuildFactory.h"

// The level manager and the settings are made by the start-up sequence; until then the
// operations that reach them below do nothing.

OrbitAPI::OrbitAPI() = default;

OrbitAPI::~OrbitAPI() {
    // Awake of a newer object may already have replaced Instance, so only the object still
    // registered clears it.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void OrbitAPI::Awake() {
    GameHost::Awake();
    Instance = this;
    // The developer switch that lets saved values reach the device's store.
    GameSave::sSaveGameState = DebugSettingsManager::Current().SAVE_GAME_STATE;
    // The sign-in begins here and answers a few frames later with one of the two sign-in events.
    platform::GameServices& services = platform::GameServices::Current();
    if (!services.IsRuntimeInitialized()) {
        services.InitializeRuntime();
    }
    services.Initialize();
    gameManager = std::make_unique<GameManager>();
    gameManager->SetUp();
    // DEFAULT_SEED means no reseeding: the generator keeps the state it has. Any other seed is
    // applied after SetUp, so numbers drawn during SetUp do not shift the seeded sequence.
    if (sRandomSeed != DEFAULT_SEED) {
        engine::Random::InitState(sRandomSeed);
    }
    StartRoutine(EnableServices(), "EnableServices");
    // The engine tracks a single pointer: multi-touch is always off.
    playerSaveState = std::make_unique<PlayerSaveState>();
}

void OrbitAPI::OnEnable() {
    engine::DebugLog::Log("savegame-: logging in");
    platform::GameServices& services = platform::GameServices::Current();
    // The lambdas capture this, so the returned handles are kept for OnDisable to remove both
    // handlers.
    mLoginSucceededListener =
        services.LoginSucceeded().AddListener([this] { OnUserLoginSucceeded(); });
    mLoginFailedListener = services.LoginFailed().AddListener([this] { OnUserLoginFailed(); });
}

void OrbitAPI::OnDisable() {
    platform::GameServices& services = platform::GameServices::Current();
    services.LoginSucceeded().RemoveListener(mLoginSucceededListener);
    services.LoginFailed().RemoveListener(mLoginFailedListener);
}

// Repeats the check made in Awake, so a runtime that is already up is not initialised again.
engine::Routine OrbitAPI::EnableServices() {
    platform::GameServices& services = platform::GameServices::Current();
    if (!services.IsRuntimeInitialized()) {
        engine::DebugLog::Log("services runtime not initialised yet, initialising it");
        services.InitializeRuntime();
    }
    co_await engine::EndOfFrame{};
}

// InitializeGame runs this before it makes the LevelManager and SettingsManager, because both are
// constructed from ui and effects.
void OrbitAPI::CopySceneReferences() {
    ui = OrbitRefs::ui;
    effects = OrbitRefs::effects;
    inputSystem = OrbitRefs::inputSystem;
}

int OrbitAPI::ProcessBoardMoves(const std::vector<BoardMessageSwapResponsePacket>& packets,
                                UserExperienceManager& ueManager, bool isBooster) {
    if (!levelManager) {
        return 0;
    }
    return levelManager->ProcessBoardMove(packets, &ueManager, isBooster);
}

void OrbitAPI::AnimateInvalidSwap(engine::Vector2 startIndex, engine::Vector2 endIndex) {
    if (levelManager) {
        levelManager->AnimateInvalidSwap(startIndex, endIndex);
    }
}

RunningLevel* OrbitAPI::GetRunningLevel() const {
    return levelManager;
}

int OrbitAPI::GetLevel() const {
    return levelManager ? levelManager->GetLevel() : 0;
}

bool OrbitAPI::IsLevelWon() const {
    return levelManager && levelManager->IsLevelWon();
}

// With no level manager this answers true, the opposite of IsLevelWon and IsLevelFailed, so
// presses are not blocked before a level exists.
bool OrbitAPI::IsBoardInPlay() const {
    return !levelManager || levelManager->IsBoardInPlay();
}

bool OrbitAPI::IsLevelFailed() const {
    return levelManager && levelManager->IsLevelFailed();
}

void OrbitAPI::UpdateBooster(int typeID, int amount, bool isIncremental) {
    if (levelManager) {
        levelManager->UpdateBooster(typeID, amount, isIncremental);
    }
}

void OrbitAPI::AddCoinPrize(int coins) {
    if (levelManager) {
        levelManager->AddCoinPrize(coins);
    }
}

void OrbitAPI::SetInputActive(bool isActive) {
    if (inputSystem) {
        inputSystem->SetActive(isActive);
    }
}

void OrbitAPI::SkipTutorial() {
    if (levelManager && levelManager->tutorialSystem) {
        levelManager->tutorialSystem->StopTutorial();
    }
}

// Restarts only the hint count; StopIdleAnimation restarts only the idle count. Both stop the idle
// animations that are playing.
void OrbitAPI::ResetHintTimer() {
    if (levelManager && levelManager->visualBoardManager) {
        levelManager->visualBoardManager->hintFramesCount = 0;
        levelManager->visualBoardManager->StopIdleAnimations();
    }
}

void OrbitAPI::StopIdleAnimation() {
    if (levelManager && levelManager->visualBoardManager) {
        levelManager->visualBoardManager->idleFramesCount = 0;
        levelManager->visualBoardManager->StopIdleAnimations();
    }
}

// Returns at once; the ad's routine runs on with this component as its host.
void OrbitAPI::ShowInterstitialAd() {
    StartRoutine(AdManager::ShowInterstitialAd());
}

void OrbitAPI::SaveGame() {
    // Every value is already in the local and portable stores, written as it changed; a value
    // the device could not take then is written now, and the portable store goes to the cloud
    // saved game.
    PlayerSaveState::Preferences().Flush();
    // The flush above does not depend on the save state, so local values are written even when
    // there is none to send to the cloud.
    if (playerSaveState) {
        playerSaveState->SaveToCloud();
    }
}

void OrbitAPI::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) {
        engine::DebugLog::Log("savegame-: saving, the window lost the focus");
        SaveGame();
    }
}

void OrbitAPI::OnApplicationQuit() {
    engine::DebugLog::Log("savegame-: saving, the game is closing");
    SaveGame();
}

void OrbitAPI::DeleteSaveGame() {
    PlayerSaveState::Preferences().DeleteAll();
    if (playerSaveState) {
        playerSaveState->DeleteSavedGame();
    }
}

// Ends when closing begins, not when the menu has gone: AnimateCloseMainMenu sets the flag before
// its animation starts. With the main menu switched off, InitializeGame has already set the flag
// and this returns without waiting a frame.
engine::Routine OrbitAPI::WaitForMainMenuToClose() {
    while (!isMenuClosing) {
        co_await engine::EndOfFrame{};
    }
}

void OrbitAPI::ToggleActiveUIElements(int ignoreLayer) {
    if (ui) {
        ui->ToggleActiveElements(ignoreLayer);
    }
}

void OrbitAPI::SetCameraViewport(bool ads) {
    // The rectangle is in fractions of the screen: on a height of 1920, 0.87 gives the cameras
    // about 1670 pixels and leaves about 250 above them.
    const engine::Rect viewport{0.0f, 0.0f, 1.0f, ads ? 0.87f : 1.0f};
    if (CameraWrapper::Instance) {
        for (engine::Camera* camera : CameraWrapper::Instance->cameras) {
            camera->SetViewportRect(viewport);
        }
    }
    // Comes after the cameras have their new viewport, so that the UI's screen-space positions are
    // updated against it.
    if (ui) {
        ui->UpdateScreenSpacePos();
    }
}

engine::Routine OrbitAPI::StartMainLoop() {
    for (;;) {
        co_await gameManager->RunFrame();
        // Tested on every pass, so a cycle installed or replaced through SetLevelCycle takes
        // effect without restarting the loop. Each call makes a new routine, and awaiting it holds
        // back the next RunFrame until the level's work is done.
        if (mLevelCycle) {
            co_await mLevelCycle();
        }
    }
}

void OrbitAPI::OnUserLoginSucceeded() {
    engine::DebugLog::Log("User logged in successfully.");
    if (playerSaveState) {
        playerSaveState->OnUserLogin();
    }
}

// Failure has to reach the save state too: WaitForCloudLogin polls that object, not this event, to
// decide whether start-up can go on before its time limit.
void OrbitAPI::OnUserLoginFailed() {
    engine::DebugLog::Log("User login failed.");
    if (playerSaveState) {
        playerSaveState->OnUserLoginFailed();
    }
}
