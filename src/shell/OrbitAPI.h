#pragma once

#include "engine/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "save/PlayerSaveState.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {
class SceneObject;
}
namespace OrbitUI {
class UIBuildFactory;
}

class BoardMessageSwapResponsePacket;
class GameEffects;
class GameManager;
class GameUI;
class LevelManager;
class SettingsManager;
class UserExperienceManager;

/// The facade through which the game starts and the views reach the game logic, the host of the
/// routines of the plain-object parts, and the owner of the main loop. One per scene, reachable
/// through Instance.
class OrbitAPI : public engine::Component {
public:
    /// One run of the level flow's per-cycle routine.
    using LevelCycle = std::function<engine::Routine()>;

    OrbitAPI();
    ~OrbitAPI() override;

    static inline OrbitAPI* Instance = nullptr;
    /// The save state that owns the cloud saved game; made with the facade.
    static inline std::unique_ptr<PlayerSaveState> playerSaveState;
    /// The seed of the global generator at set-up; the app's --seed replaces it for testing.
    static inline uint64_t sRandomSeed = 10;

    std::unique_ptr<GameManager> gameManager;
    /// Made by the first step of the start-up sequence, which also installs its per-cycle
    /// routine with SetLevelCycle.
    LevelManager* levelManager = nullptr;
    SettingsManager* settingsManager = nullptr;
    std::unique_ptr<OrbitUI::UIBuildFactory> uiBuildFactory;
    GameUI* ui = nullptr;
    GameEffects* effects = nullptr;
    engine::SceneObject* inputSystem = nullptr;
    bool isMenuClosing = false;

    /// Takes the UI root, the effects root and the input system from the scene references.
    void CopySceneReferences();
    /// The routine the main loop runs after every pass of the game core; none runs the core
    /// alone, once per frame.
    void SetLevelCycle(LevelCycle cycle) { mLevelCycle = std::move(cycle); }

    // --- facade ---
    int ProcessBoardMoves(const std::vector<BoardMessageSwapResponsePacket>& packets,
                          UserExperienceManager& ueManager, bool isBooster);
    void AnimateInvalidSwap(engine::Vector2 startIndex, engine::Vector2 endIndex);
    int GetLevel() const;
    bool IsLevelWon() const;
    bool IsLevelFailed() const;
    void UpdateBooster(int typeID, int amount, bool isIncremental);
    /// Switches every touch on or off; calls do not nest, the last one wins.
    void SetInputActive(bool isActive);
    void SkipTutorial();
    void ResetHintTimer();
    void StopIdleAnimation();
    void SaveGame();
    /// Clears every local preference, then the cloud saved game.
    void DeleteSaveGame();
    void ToggleActiveUIElements(int ignoreLayer);
    /// With ads, the cameras leave the top 13 % of the screen to the banner.
    void SetCameraViewport(bool ads);

    // --- routines ---
    engine::Routine EnableServices();
    /// Forever: one pass of the game core, then one run of the level cycle; never both at once.
    engine::Routine StartMainLoop();
    engine::Routine WaitForMainMenuToClose();

    // --- sign-in ---
    void OnUserLoginSucceeded();
    void OnUserLoginFailed();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    LevelCycle mLevelCycle;
};
