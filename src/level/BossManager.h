#pragma once

#include "board/BossLevelData.h"
#include "core/Logger.h"
#include "engine/Lifetime.h"
#include "engine/Math.h"
#include "engine/routine/Routine.h"

#include <map>
#include <optional>
#include <vector>

namespace engine {
class SceneObject;
class Transform;
} // namespace engine
namespace OrbitUI {
class Board;
class Boss;
} // namespace OrbitUI
class LevelManager;
class TutorialSystem;

/// Decides which levels are boss levels, builds their data, shows or hides the boss, keeps the
/// cage views and the throw countdown, and throws cages between moves.
class BossManager {
public:
    /// A board cell as [column, row].
    using Cell = std::vector<int>;

    BossManager(OrbitUI::Boss* bossView, TutorialSystem* tutorialSystem,
                LevelManager* levelManager);
    BossManager(const BossManager&) = delete;
    BossManager& operator=(const BossManager&) = delete;
    ~BossManager();

    /// The last boss manager made; the board view resets the countdown through it.
    static inline BossManager* Instance = nullptr;

    bool IsBossLevel(int level) const;
    BossLevelData GetBossLevelData(int level) const;
    /// Boss view on (and the background off) or the reverse; destroys every cage view.
    void SetUIActive(bool active);
    void DestroyCages();
    void UpdateBossCageCountdown(int amount, bool isIncremental);
    bool IsCageBroken() const;
    bool IsCageAvailable();
    void SetCage(const Cell& indices);
    bool ShouldThrowCage();
    /// One boss turn; does nothing to the board when no cage is due.
    engine::Routine Update(int level);
    engine::Routine ThrowCage(Cell index);
    /// Takes the cage view at the cell out of the map; nullptr when there is none.
    engine::SceneObject* PopCage(const Cell& index);

    OrbitUI::Boss* boss = nullptr;
    std::map<Cell, engine::SceneObject*> cagesDictionary;
    engine::Transform* cageParent = nullptr;
    engine::Vector2 cageSize;
    OrbitUI::Board* board = nullptr;
    TutorialSystem* tutorialSystem = nullptr;
    std::vector<Cell> possiblePlacesToCage;
    LevelManager* levelManager = nullptr;
    int cageChallengeMode = 0;
    int movesUntilNextThrow = 0;
    int maxCages = 1;
    Logger mLog{true, "BossManager"};
    bool isRunning = false;
    bool isInitialized = false;
    BossLevelData bossData;
    bool hasRunTutorial = false;

private:
    bool IsCageAlive(const Cell& cell, const engine::SceneObject* cage) const;

    /// Cage views the map still names but the scene may have destroyed.
    std::map<Cell, engine::LifetimeWatch> mCageWatches;
};
