#pragma once

#include "engine/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

#include <vector>

namespace engine {
class SceneObject;
}
namespace OrbitUI {
class UIBuildFactory;
}

class BoardMessageSwapResponsePacket;
class GameUI;
class RunningLevel;
class UserExperienceManager;

/// What the views, the level flow and the tutorials ask of the game's host: its routines (the
/// component's own), the touch switch, the level, the save. The facade is the one host of a
/// scene; its parts reach it through Instance so they never include the facade.
class GameHost : public engine::Component {
public:
    ~GameHost() override;

    static inline GameHost* Instance = nullptr;

    GameUI* ui = nullptr;
    engine::SceneObject* inputSystem = nullptr;

    virtual int ProcessBoardMoves(const std::vector<BoardMessageSwapResponsePacket>& packets,
                                  UserExperienceManager& ueManager, bool isBooster) = 0;
    virtual void AnimateInvalidSwap(engine::Vector2 startIndex, engine::Vector2 endIndex) = 0;
    virtual int GetLevel() const = 0;
    /// The level manager as the board's views see it; null before the start-up made it.
    virtual RunningLevel* GetRunningLevel() const = 0;
    /// Whether a press on a piece or a booster may play; true before any level runs.
    virtual bool IsBoardInPlay() const = 0;
    /// Switches every touch on or off; calls do not nest, the last one wins.
    virtual void SetInputActive(bool isActive) = 0;
    virtual void ResetHintTimer() = 0;
    virtual void StopIdleAnimation() = 0;
    virtual void SaveGame() = 0;
    /// Starts the interstitial ad on the host's routines, so what called it goes on meanwhile.
    virtual void ShowInterstitialAd() = 0;
    virtual engine::Routine WaitForMainMenuToClose() = 0;
    /// The factory that built the UI; null before the first build.
    virtual OrbitUI::UIBuildFactory* UIFactory() const = 0;

protected:
    /// Becomes the scene's host.
    void Awake() override;
};
