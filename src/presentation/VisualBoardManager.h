#pragma once

#include "board/BoardMessageSwapResponsePacket.h"
#include "board/BoardPieceAnimationData.h"
#include "board/BoardPieceMoves.h"
#include "board/BoardUpdateInformation.h"
#include "engine/Lifetime.h"
#include "engine/Math.h"
#include "engine/RingQueue.h"
#include "engine/routine/Routine.h"
#include "matching/MatchType.h"

#include <memory>
#include <string>
#include <vector>

class BoardMessageCreateNewBoard;
class GameEffects;
class GameUI;
class RunningLevel;
class GameHost;
class UserExperienceManager;

namespace OrbitUI {
class Board;
class Piece;
} // namespace OrbitUI

/// Plays the board model's turn packets back on the board view, one queued move per run of
/// Update, step by step, with pooled pieces. While a move plays, touch input is off.
///
/// A plain object owned by the level manager; its routines run on the facade.
class VisualBoardManager {
public:
    using Packets = std::vector<BoardMessageSwapResponsePacket>;

    /// Who a move is charged to.
    enum class MoveCost {
        /// The player's swap or booster drop: it takes a move, and what it clears counts.
        PLAYER,
        /// What the game does on its own in play, such as reshuffling a board left without a
        /// move: the player pays nothing, and what its cascades clear still counts.
        FREE,
        /// A level's own set-up (its opening shuffle, the boss's board): it takes no move and
        /// counts toward no goal, so a level starts with its whole allowance and goals.
        SET_UP,
    };

    /// One player action: a swap, a booster drop or a shuffle.
    struct BoardMove {
        Packets packets;
        bool isBoosterMove = false;
        MoveCost cost = MoveCost::PLAYER;
    };

    VisualBoardManager(RunningLevel* levelManager, GameUI* gameUI, GameEffects* gameEffects);
    VisualBoardManager(const VisualBoardManager&) = delete;
    VisualBoardManager& operator=(const VisualBoardManager&) = delete;
    ~VisualBoardManager();

    void Init();
    void SetupVisualBoard();

    /// Queues one move; an empty list is a move too (it costs nothing and plays nothing).
    void QueuePackets(Packets packets, bool isBoosterMove, MoveCost cost = MoveCost::PLAYER);
    bool IsAnimating() const { return isExternalAnimationRunning || isAnimationRunning; }
    /// A level's set-up move is queued or playing: the board shown is not yet the level's.
    bool IsSetUpPending() const;
    /// Ends at once when nothing animates, else at the first end of frame where nothing does.
    engine::Routine WaitForAnimation();
    /// One main-loop cycle: plays at most one queued move to its end, or counts an idle cycle.
    engine::Routine Update();

    // Step players. The step must outlive the routine (they read it while they play).
    engine::Routine Animate(const BoardPieceAnimationData& animData, bool isBoosterAnimation);
    engine::Routine Swap(const BoardPieceAnimationData& animData);
    engine::Routine Remove(const BoardPieceAnimationData& animData, bool isBoosterAnimation);
    engine::Routine Fall(const BoardPieceAnimationData& animData);
    engine::Routine Fill(const BoardPieceAnimationData& animData);
    engine::Routine Shuffle(const BoardPieceAnimationData& animData);

    /// Every piece's sprite from its type, then one frame.
    engine::Routine UpdateSprites();
    /// The same, cell by cell, 0.05 s of real time apart.
    engine::Routine LazyUpdateSprites();
    /// The last played packet's layout onto the pieces; nothing before the first move.
    void ReplaceBoard();
    /// A random board of the normal colours for the model and the pieces.
    void CreateRandomBoard();

    void HighlightPieces(const std::vector<OrbitUI::Piece*>& pieces, bool active);
    void HighlightPieces(bool active);
    void UnhiglightPieces();
    /// The piece at each move's start cell, null for an empty cell: one entry per move.
    std::vector<OrbitUI::Piece*> GetPieces(const std::vector<BoardPieceMoves>& moves) const;
    OrbitUI::Piece* GetPiece(int x, int y) const;
    engine::Vector3 GetBoardCenterPoint() const;
    /// A sparkle and a jelly shake on a piece that could be swapped into a match.
    void PlayHintAnimation();
    void StopIdleAnimations();
    /// Developer pause before a removal: waits for the space key or a press.
    engine::Routine JustWait();

    // Special effects of a removal (VisualBoardEffects.cpp).
    engine::Routine HandleSpecialRemove(const std::vector<BoardUpdateInformation>& info);
    engine::Routine RemoveCage(const BoardInformationNextToCage& boardInformationNextToCage);
    /// Ends about half-way through the burst so the pieces leave while it plays.
    engine::Routine ShowBoosterAnimation(std::vector<OrbitUI::Piece*> pieces);
    void PlayTeleportEffect(engine::Vector2 position);
    /// Counts the removal against the goals and flies a pooled copy of the piece to its goal.
    /// Started on the facade, not waited for.
    engine::Routine FlyToGoal(std::string goalID, int typeID, engine::Vector3 position);

    UserExperienceManager* ueManager = nullptr;
    GameHost* host = nullptr;
    engine::RingQueue<BoardMove> queue;
    engine::RingQueue<OrbitUI::Piece*> removedPieces;
    GameUI* gameUI = nullptr;
    GameEffects* gameEffects = nullptr;
    OrbitUI::Board* visualBoard = nullptr;
    OrbitUI::Board* board = nullptr;
    RunningLevel* levelManager = nullptr;
    bool isExternalAnimationRunning = false;
    bool isAnimationRunning = false;
    bool isBoosterExecuting = false;
    /// The move playing is a level's set-up: its removed pieces count toward no goal.
    bool isSetUpExecuting = false;
    Packets currentPacketsProcessing;
    /// Steps begun since this was made: tells the frames that start a step from the others.
    long stepsStarted = 0;
    int idleFramesCount = 0;
    int hintFramesCount = 0;
    int idleFramesMax = 0;
    int hintFramesMax = 0;
    /// Moves taken off the queue and played so far, so a caller can tell whether a run of
    /// Update played one.
    long long playedMoves = 0;

private:
    void SetInputActive(bool isActive);
    /// Starts a routine that runs alongside playback on the facade (the engine's runner when
    /// there is none).
    void StartOnHost(engine::Routine routine);
    static void PlaySound(const char* name);
    /// The oldest removed piece, or a spare from the pool when none is waiting.
    OrbitUI::Piece* TakePieceForFill();
    int Rows() const;
    int Columns() const;

    /// Goal flights started and not yet ended (landed, cut short or stopped). Shared with the
    /// flights, which may be torn down after this object.
    std::shared_ptr<int> mFlightsInAir = std::make_shared<int>(0);
    /// The board a boss-level shuffle put in place of the shuffle's own result; it, not the
    /// move's last packet, is what the pieces must show at the end of that move.
    std::shared_ptr<const BoardMessageCreateNewBoard> mRandomBoard;
    /// Routines started alongside playback are dropped once this object is gone.
    engine::Lifetime mLifetime;
    /// Reused by every removal step so that classifying one touches the heap only while the
    /// lists grow.
    std::vector<std::vector<OrbitUI::Piece*>> mMatches;
    std::vector<MatchType> mMatchTypes;
    /// What the pieces of one shuffle share; the last one is reused once its flights are over.
    struct ShuffleFlight;
    std::shared_ptr<ShuffleFlight> mShuffleFlight;
    std::shared_ptr<ShuffleFlight> TakeShuffleFlight();
};
