#pragma once

#include "board/BoardMessages.h"
#include "engine/Math.h"
#include "engine/routine/Routine.h"
#include "level/BoosterReward.h"
#include "level/GoalHueristic.h"
#include "level/LevelManagerState.h"
#include "matching/MatchType.h"
#include "presentation/RunningLevel.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class SceneObject;
class Text;
} // namespace engine
namespace OrbitUI {
class FailedWindow;
class Piece;
class SuccessWindow;
} // namespace OrbitUI

class BackgroundSceneManager;
class BoardMessageSwapResponsePacket;
class BoosterManager;
class BossManager;
class CutSceneManager;
class GameEffects;
class GameUI;
class GoalManager;
class PlayerProgressManager;
class TutorialSystem;
class UserExperienceManager;
class VisualBoardManager;

/// Runs the levels: owns the level's collaborators, keeps moves and score, judges win and loss
/// after every played-back move, and starts the next level or the same one again.
///
/// A plain object made once by the start-up; its routines run on the facade.
class LevelManager : public GoalLevelSource, public RunningLevel {
public:
    using Packets = std::vector<BoardMessageSwapResponsePacket>;

    LevelManager(GameUI* gameUI, GameEffects* gameEffects);
    LevelManager(const LevelManager&) = delete;
    LevelManager& operator=(const LevelManager&) = delete;
    ~LevelManager() override;

    // --- routines ---
    /// Level and score from the save, the boss and the tray for the level, its moves and goals.
    engine::Routine SetupFrontend();
    /// The level's cut scene, then the snapshot the first restart returns to.
    engine::Routine StartGame();
    /// One cycle: plays back at most one queued move, then judges the level.
    engine::Routine Update();
    engine::Routine RunLevel();
    engine::Routine NextLevel();
    engine::Routine RestartLevel();
    engine::Routine ShowLevelCompleteUI(int score);
    engine::Routine ShowLevelFailedUI();
    /// Returns at once on a level without a boss.
    engine::Routine RunBossBattle(int level);
    engine::Routine AnimateSwap(engine::Vector2 startInput, engine::Vector2 endInput);
    engine::Routine WaitForTutorial();
    /// After a played move, once the board has settled: when no cell has a swap left, shuffles
    /// the board at no cost to the player and says so over the board.
    engine::Routine ShuffleIfStuck();

    // --- operations ---
    int GetLevel() const;
    int GetScore() const;
    bool IsBossLevel() const override;
    int GetMovesAllowed(int level) const;
    int GetMovesLeft() const { return movesLeft; }
    void UpdateMovesLeft(int amount, bool isIncremental) override;
    /// Queues the packets as one move (an empty list too); always false.
    bool ProcessBoardMove(const Packets& packets, UserExperienceManager* ueManager, bool isBooster);
    /// Adds a removal step's points to the score and returns them.
    int AddToScore(int piecesRemoved) override;
    int GetPoints(int piecesRemoved) const;
    void UpdateScore(int amount, bool isIncremental);
    /// Coins won outside the board (the prize wheel): added to the score, and kept when the
    /// level is played again after a loss.
    void AddCoinPrize(int coins);
    /// Nothing (null) for a booster's own removal or a step of plain threes; otherwise the
    /// booster manager's reward, valid until the next step's.
    const BoosterReward* RewardBoosters(const std::vector<std::vector<OrbitUI::Piece*>>& matches,
                                        const std::vector<MatchType>& matchTypes,
                                        bool isBoosterMove) override;
    /// Goals met, and the success window not already showing.
    bool IsLevelWon() const override;
    bool IsLevelFailed() const { return movesLeft <= 0; }
    /// Whether presses, drags and releases on pieces and boosters may play: not from the move
    /// that wins or loses a level until the next level's board is ready, whatever the level-end
    /// windows do with input; a running tutorial may always, for the moves it asks for.
    bool IsBoardInPlay() const;
    /// The level is under way: started, its set-up played, and not yet won or lost.
    bool IsLevelInPlay() const;
    /// Starts AnimateSwap on the facade and returns.
    void AnimateInvalidSwap(engine::Vector2 startInput, engine::Vector2 endInput);
    void AnimateBoardShuffle();
    void UpdateBooster(int typeID, int amount, bool isIncremental);
    void UpdateGoal(const std::string& id, int amount, bool isIncremental) override;
    void UpdateGoalBackendTarget(const std::string& id, int amount, bool isIncremental) override;
    void ResetBossUI();
    void StopBossBattle();
    /// True when the level just reached asks for an interstitial.
    bool ShouldShowAd() const;
    /// Whether any cell of the board model has a swap that clears something.
    bool HasPossibleMove() const;

    // --- what the board's views ask ---
    engine::SceneObject* PopCage(const Cell& cell) override;
    void ThrowCagesAtNextMove() override;
    VisualBoardManager* BoardView() const override { return visualBoardManager.get(); }
    PlayerProgressManager* GetPlayerProgressManager() const override {
        return playerProgressManager.get();
    }

    // --- what goal generation reads ---
    int GetCagedGoalCount() const override;
    std::vector<SpritePtr> GetBoardPieceSprites() const override;
    SpritePtr GetMatchAnySprite() const override;

    /// The fixed board a lost boss level restarts on.
    static const std::string BOSS_RESTART_BOARD;
    /// Shown over the board while a board without a move is shuffled.
    static const std::string NO_MOVES_TEXT;
    static constexpr float NO_MOVES_NOTICE_SECONDS = 1.0f;
    /// A fresh board almost always has a move; this many shuffles in a row without one means
    /// something else is wrong, and the game stops trying rather than loop.
    static constexpr int MAX_STUCK_SHUFFLES = 5;

    std::array<int, 4> scoreArray = {10, 15, 20, 25};
    std::unique_ptr<VisualBoardManager> visualBoardManager;
    std::unique_ptr<PlayerProgressManager> playerProgressManager;
    std::unique_ptr<GoalManager> goalManager;
    std::unique_ptr<BoosterManager> boosterManager;
    std::unique_ptr<BackgroundSceneManager> backgroundScene;
    std::unique_ptr<BossManager> bossManager;
    std::unique_ptr<TutorialSystem> tutorialSystem;
    std::unique_ptr<CutSceneManager> cutSceneManager;
    GameUI* ui = nullptr;
    GameEffects* effects = nullptr;
    std::unique_ptr<LevelManagerState> currentLevelState;
    OrbitUI::SuccessWindow* missionSuccessWindow = nullptr;
    OrbitUI::FailedWindow* missionFailedWindow = nullptr;
    int movesLeft = 99;
    engine::Text* textMovesLeft = nullptr;

private:
    /// New colours for every plain piece of a boss board, in place and without making a line,
    /// so the animals and their cages stay where they are.
    Packets RetypePlainPieces() const;
    /// Queues a level's own set-up move (its opening shuffle, the boss's board): it costs no
    /// move and counts toward no goal.
    void QueueLevelSetUp(Packets packets);

    /// A move was played since the board was last checked for a possible swap.
    bool mIsBoardUnchecked = false;
    /// From the move that decides a level until the next level has started; its set-up move
    /// may still be queued then (VisualBoardManager::IsSetUpPending).
    bool mIsLevelEnding = false;
    /// Where a step's matches are, kept for the next step's rewards.
    std::vector<engine::Vector3> mRewardPositions;
};
