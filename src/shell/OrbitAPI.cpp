#include "shell/OrbitAPI.h"

#include "core/GameManager.h"
#include "engine/DebugLog.h"
#include "engine/Random.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "save/PlayerSaveState.h"
#include "shell/GameUI.h"
#include "shell/OrbitRefs.h"
#include "ui/UIBuildFactory.h"

// The level manager, the settings, the phone's sign-in and the cloud saved game are brought in by
// the start-up sequence; until they exist the operations that reach them below do nothing.

OrbitAPI::OrbitAPI() = default;

OrbitAPI::~OrbitAPI() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

void OrbitAPI::Awake() {
    Instance = this;
    // The phone's services runtime and its sign-in start here; the sign-in answers later with one
    // of the two sign-in handlers.
    gameManager = std::make_unique<GameManager>();
    gameManager->SetUp();
    if (sRandomSeed != 10) {
        engine::Random::InitState(sRandomSeed);
    }
    StartRoutine(EnableServices(), "EnableServices");
    // The engine tracks a single pointer: multi-touch is always off.
    playerSaveState = std::make_unique<PlayerSaveState>();
}

void OrbitAPI::OnEnable() {
    engine::DebugLog::Log("savegame-: logging in");
}

engine::Routine OrbitAPI::EnableServices() {
    co_await engine::EndOfFrame{};
}

void OrbitAPI::CopySceneReferences() {
    ui = OrbitRefs::ui;
    effects = OrbitRefs::effects;
    inputSystem = OrbitRefs::inputSystem;
}

int OrbitAPI::ProcessBoardMoves(const std::vector<BoardMessageSwapResponsePacket>&,
                                UserExperienceManager&, bool) {
    // The level manager queues the move with the visual board and answers for it.
    return 0;
}

void OrbitAPI::AnimateInvalidSwap(engine::Vector2, engine::Vector2) {
    // The level manager animates the two pieces there and back.
}

int OrbitAPI::GetLevel() const {
    return 0;
}

bool OrbitAPI::IsLevelWon() const {
    return false;
}

bool OrbitAPI::IsLevelFailed() const {
    return false;
}

void OrbitAPI::UpdateBooster(int, int, bool) {
    // The level manager hands this to its booster manager.
}

void OrbitAPI::SetInputActive(bool isActive) {
    if (inputSystem) {
        inputSystem->SetActive(isActive);
    }
}

void OrbitAPI::SkipTutorial() {
    // The level manager's tutorial system stops its tutorial.
}

void OrbitAPI::ResetHintTimer() {
    // The visual board manager restarts its hint count and stops its idle animations.
}

void OrbitAPI::StopIdleAnimation() {
    // The visual board manager restarts its idle count and stops its idle animations.
}

void OrbitAPI::SaveGame() {
    // The save state writes the portable store to the cloud saved game.
}

void OrbitAPI::DeleteSaveGame() {
    PlayerSaveState::Preferences().DeleteAll();
    // The cloud service is then asked to delete the saved game.
}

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
    const engine::Rect viewport{0.0f, 0.0f, 1.0f, ads ? 0.87f : 1.0f};
    for (engine::Camera* camera : GetScene().Cameras()) {
        camera->SetViewportRect(viewport);
    }
    if (ui) {
        ui->UpdateScreenSpacePos();
    }
}

engine::Routine OrbitAPI::StartMainLoop() {
    for (;;) {
        co_await gameManager->RunFrame();
        if (mLevelCycle) {
            co_await mLevelCycle();
        }
    }
}

void OrbitAPI::OnUserLoginSucceeded() {
    engine::DebugLog::Log("User logged in successfully.");
    // The save state marks the player signed in and opens the cloud saved game.
}

void OrbitAPI::OnUserLoginFailed() {
    engine::DebugLog::Log("User login failed.");
    if (playerSaveState) {
        playerSaveState->OnUserLoginFailed();
    }
}
