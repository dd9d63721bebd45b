#pragma once

#include "board/BoardManagerStateBasic.h"
#include "engine/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class BoardManager;

namespace engine {
class Canvas;
class SceneObject;
class Text;
} // namespace engine

namespace OrbitUI {

class PreviewPiece;

/// The preview's board view: 49 pieces on a 7 x 7 grid over the real board model. A press
/// highlights what the pressed piece's swaps would clear, a drag onto a neighbour asks the model
/// for the swap, and the turn packets that come back are played as swaps, removals, falls and
/// fills. A swap that clears nothing goes there and back.
class PreviewBoard : public engine::Component {
public:
    /// Board cells in canvas units: one cell, and the piece drawn inside it.
    static constexpr int SIZE = 7;
    static constexpr float CELL = 140.0f;
    static constexpr float PIECE = 128.0f;
    /// Drags shorter than this (canvas units) are taps: they swap nothing.
    static constexpr float DRAG_THRESHOLD = 12.0f;
    /// How far a dragged piece follows the finger, as a share of a cell.
    static constexpr float FOLLOW_LIMIT = 0.3f;

    /// Creates the plate, the cells and the pieces under this object's rect. `animationScale`
    /// multiplies every animation's duration; 0 finishes each in its first frame.
    void Build(engine::Canvas& canvas, float animationScale);
    /// Where touch input is switched on and off: the object carrying the event system.
    void SetInputSystem(engine::SceneObject* inputSystem) { mInputSystem = inputSystem; }
    /// The line that shows what was cleared and how many swaps were made.
    void SetStatusText(engine::Text* text);

    /// Shows a snapshot of the model's board on the pieces.
    void ShowBoard(std::shared_ptr<const BoardMessageCreateNewBoard> snapshot);
    bool Ready() const { return mSnapshot != nullptr; }

    /// Queues one move (the packets of one board operation) for the next playback; input stays
    /// off until it has played.
    void QueueMove(BoardPacketList packets);
    /// Plays every queued move to its end; returns at once when nothing is queued.
    engine::Routine PlayQueuedMoves();
    /// A move queued or playing, or an invalid swap going there and back.
    bool Busy() const { return !mQueue.empty() || mPlaying || mInvalidSwapRunning; }

    // Pointer input, from the pieces.
    void PiecePressed(PreviewPiece& piece, engine::Vector2 screen);
    void PieceDragged(PreviewPiece& piece, engine::Vector2 screen);
    void PieceReleased(PreviewPiece& piece, engine::Vector2 screen);

    /// The piece in cell (x, y); null outside the board or for an empty cell.
    PreviewPiece* GetPiece(int x, int y) const;
    /// Screen pixels (origin bottom-left) of the centre of cell (x, y).
    engine::Vector2 CellScreenCenter(int x, int y) const;
    /// Resting anchored position of a cell inside the board.
    static engine::Vector2 GridLocation(int x, int y);
    /// The snapshot the pieces show (the model's board after the last move played).
    const BoardMessageCreateNewBoard* Snapshot() const { return mSnapshot.get(); }

    /// The packets of the last move played.
    const BoardPacketList& LastMove() const { return mLastMove; }
    int Cleared() const { return mCleared; }
    int Swaps() const { return mSwaps; }
    bool InputActive() const;

private:
    using Cells = std::array<std::array<PreviewPiece*, SIZE>, SIZE>;

    static bool OnBoard(const CellIndex& cell);
    BoardManager* Model() const;
    float Seconds(float base) const { return base * mAnimationScale; }
    void SetInputActive(bool active);
    /// Forgets the press in progress: the piece goes back to rest, the highlights go out.
    void CancelPress();
    void ClearHighlights();
    void UpdateStatus();
    /// The cell that holds a matching object, by the snapshot; off the board when unknown.
    CellIndex CellOfObject(int32_t objectID) const;
    /// The neighbour of `start` the drag points to; off the board for a tap or a drag off the
    /// edge.
    CellIndex DragTarget(const CellIndex& start, engine::Vector2 from, engine::Vector2 to) const;
    void ReleaseDrag(PreviewPiece& piece);

    engine::Routine PlayMove(BoardPacketList packets);
    engine::Routine PlaySwap(const BoardPieceAnimationData& step);
    engine::Routine PlayRemove(const BoardPieceAnimationData& step);
    void StartFall(const BoardPieceAnimationData& step);
    engine::Routine PlayFill(const BoardPieceAnimationData& step);
    /// `after` is the snapshot of the shuffle's packet, null when it has none.
    engine::Routine PlayShuffle(const BoardPieceAnimationData& step,
                                const BoardMessageCreateNewBoard* after);
    engine::Routine PlayInvalidSwap(CellIndex start, CellIndex end);
    /// Both pieces move to each other's resting place at once.
    engine::Sequence SwapTweens(PreviewPiece& a, PreviewPiece& b, float seconds);
    /// Puts every piece at rest in its cell with the snapshot's type; returns how many cells
    /// were not already so.
    int SyncToSnapshot();

    engine::Canvas* mCanvas = nullptr;
    engine::SceneObject* mInputSystem = nullptr;
    engine::Text* mStatus = nullptr;
    float mAnimationScale = 1.0f;
    std::vector<PreviewPiece*> mPieces;
    std::vector<engine::SceneObject*> mCellPlates;
    Cells mCells{};
    std::deque<PreviewPiece*> mRemoved;
    std::deque<BoardPacketList> mQueue;
    BoardPacketList mLastMove;
    std::shared_ptr<const BoardMessageCreateNewBoard> mSnapshot;
    engine::Sequence mFalling;
    bool mPlaying = false;
    bool mInvalidSwapRunning = false;

    PreviewPiece* mPressed = nullptr;
    engine::Vector2 mPressScreen;
    CellIndex mPressCell = OFF_BOARD_CELL;

    int mCleared = 0;
    int mSwaps = 0;
};

} // namespace OrbitUI
