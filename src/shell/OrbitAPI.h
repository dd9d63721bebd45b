#pragma once

#include "core/DefaultSeed.h"
#include "engine/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "save/PlayerSaveState.h"
#include "stage/GameHost.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class SceneObject;
}
namespace OrbitUI {
class UIBuildFactory;
}

namespace engine {
class CanvasGroup;
class RandomGenerator;
class Transform;
} // namespace engine

class BoardMessageSwapResponsePacket;
class GameEffects;
class GameManager;
class GameUI;
class LevelManager;
class RunningLevel;
class SettingsManager;
class UserExperienceManager;

/// The facade through which the game starts and the views reach the game logic, the host of the
/// routines of the plain-object parts, and the owner of the main loop. One per scene, reachable
/// through Instance.
class OrbitAPI : public GameHost {
public:
    /// One run of the level flow's per-cycle routine.
    using LevelCycle = std::function<engine::Routine()>;

    OrbitAPI();
    ~OrbitAPI() override;

    static inline OrbitAPI* Instance = nullptr;
    /// The save state that owns the cloud saved game; made with the facade.
    static inline std::unique_ptr<PlayerSaveState> playerSaveState;
    /// The seed of the global generator at set-up; the app's --seed replaces it for testing.
    static inline uint64_t sRandomSeed = DEFAULT_SEED;
    /// Whether starting the component answers the sign-in and starts InitializeGame. Fixtures
    /// that drive the facade's parts one by one switch it off.
    static inline bool sStartUpOnStart = true;

    std::unique_ptr<GameManager> gameManager;
    /// Made by the first step of the start-up sequence, which also installs its per-cycle
    /// routine with SetLevelCycle.
    LevelManager* levelManager = nullptr;
    SettingsManager* settingsManager = nullptr;
    std::unique_ptr<OrbitUI::UIBuildFactory> uiBuildFactory;
    GameEffects* effects = nullptr;
    bool isMenuClosing = false;

    /// Takes the UI root, the effects root and the input system from the scene references.
    void CopySceneReferences();
    /// The routine the main loop runs after every pass of the game core; none runs the core
    /// alone, once per frame.
    void SetLevelCycle(LevelCycle cycle) { mLevelCycle = std::move(cycle); }

    // --- facade ---
    int ProcessBoardMoves(const std::vector<BoardMessageSwapResponsePacket>& packets,
                          UserExperienceManager& ueManager, bool isBooster) override;
    void AnimateInvalidSwap(engine::Vector2 startIndex, engine::Vector2 endIndex) override;
    int GetLevel() const override;
    /// The level manager as the board's views see it; null before the start-up made it.
    RunningLevel* GetRunningLevel() const override;
    bool IsLevelWon() const;
    /// Whether a press on a piece or a booster may play (see LevelManager::IsBoardInPlay); true
    /// before any level runs.
    bool IsBoardInPlay() const override;
    bool IsLevelFailed() const;
    void UpdateBooster(int typeID, int amount, bool isIncremental);
    /// Coins won outside the board, added to the score (see LevelManager::AddCoinPrize).
    void AddCoinPrize(int coins);
    /// Switches every touch on or off; calls do not nest, the last one wins.
    void SetInputActive(bool isActive) override;
    void SkipTutorial();
    void ResetHintTimer() override;
    void StopIdleAnimation() override;
    void SaveGame() override;
    void ShowInterstitialAd() override;
    /// Clears every local preference, then the cloud saved game.
    void DeleteSaveGame();
    void ToggleActiveUIElements(int ignoreLayer);
    /// With ads, the cameras leave the top 13 % of the screen to the banner.
    void SetCameraViewport(bool ads);

    // --- start-up (OrbitAPIStartUp.cpp) ---
    /// Launch to the first playable level, each step waiting for the one before; ends in the
    /// main loop.
    engine::Routine InitializeGame();
    /// The game core's start-up, five passes of it, then a wait for the board view to be ready.
    engine::Routine SetupBackend();
    /// Sparkles every half second until the cloud load has completed or the sign-in failed, but
    /// no longer than CLOUD_WAIT_LIMIT: then the run goes on with the values on this device.
    engine::Routine WaitForCloudLogin();
    static constexpr float CLOUD_WAIT_LIMIT = 5.0f;
    /// The main menu leaving the screen once start was pressed.
    engine::Routine AnimateMainMenu();
    engine::Routine WaitForSecondsWithSparkles(float seconds, float interval);
    /// Opens the cloud saved game again (only when signed in); `log` tags the line it writes.
    void OpenSave(const std::string& log);
    /// The first-run test, made once per launch; later calls answer the same.
    bool IsFirstRun();
    void ShowMainMenu();
    void SetupAds();
    void ShowSparkles();
    /// The same drawing from `random`: sparkles that must not shift the game's sequence.
    void ShowSparkles(engine::RandomGenerator& random);
    /// Builds the UI from the layout, at most once unless forced.
    void BuildUI(bool force);
    /// Bound to the main menu's start control.
    void AnimateCloseMainMenu();
    engine::Tween MoveOut(engine::Transform& t, engine::Vector3 dir, float time,
                          std::function<void()> callback);
    engine::Tween FadeOut(engine::CanvasGroup& cg, float time, std::function<void()> callback);
    /// Real seconds since launch at the first step of the start-up; the main loop's start.
    double StartTime() const { return mStartTime; }
    bool IsMainLoopRunning() const { return mMainLoopRunning; }

    // --- routines ---
    /// A real-time wait with sparkles every half second (a first launch's hold before its save).
    engine::Routine HoldWithSparkles(float seconds);
    engine::Routine EnableServices();
    /// Forever: one pass of the game core, then one run of the level cycle; never both at once.
    engine::Routine StartMainLoop();
    engine::Routine WaitForMainMenuToClose() override;
    OrbitUI::UIBuildFactory* UIFactory() const override { return uiBuildFactory.get(); }

    // --- sign-in ---
    void OnUserLoginSucceeded();
    void OnUserLoginFailed();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    /// Sent to the background or closed, the game saves, as a phone app does.
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationQuit() override;

private:
    LevelCycle mLevelCycle;
    /// Owns the level manager that levelManager points at (made by the start-up).
    std::unique_ptr<LevelManager> mLevelManagerOwner;
    std::unique_ptr<SettingsManager> mSettingsManagerOwner;
    double mStartTime = 0.0;
    /// The first-run answer of this launch, once asked.
    std::optional<bool> mFirstRun;
    bool mMainLoopRunning = false;
    /// The sign-in handlers while enabled.
    int mLoginSucceededListener = 0;
    int mLoginFailedListener = 0;
};
