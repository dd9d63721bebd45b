// The preview board's playback: the steps of the model's turn packets as tweens.
#include "preview/PreviewBoard.h"

#include "preview/PreviewPiece.h"

#include "engine/DebugLog.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace engine;

namespace OrbitUI {

namespace {

// Base durations in seconds, before the animation scale.
constexpr float SWAP_SECONDS = 0.18f;
constexpr float REMOVE_SECONDS = 0.16f;
// Shared by falls and fills, so new pieces drop for as long as the ones falling beside them. The
// fade-in of a fill takes 0.3 of it, about 0.1 s.
constexpr float FALL_SECONDS = 0.34f;
constexpr float FILL_STAGGER_SECONDS = 0.01f;
constexpr float SHUFFLE_SECONDS = 0.3f;
// New pieces start this far above the top row.
constexpr float FILL_DROP_HEIGHT = 150.0f;

} // namespace

// Both targets are read from the present positions before either tween is made. That makes the
// call its own inverse: run again once the first exchange has finished, it takes both pieces back.
Sequence PreviewBoard::SwapTweens(PreviewPiece& a, PreviewPiece& b, float seconds) {
    Sequence sequence = Tweens::NewSequence();
    const Vector2 toA = b.Rect().AnchoredPosition();
    const Vector2 toB = a.Rect().AnchoredPosition();
    sequence.Insert(0,
                    TransformTweens::MoveAnchored(a.Rect(), toA, seconds).SetEase(Ease::OUT_QUAD));
    sequence.Insert(0,
                    TransformTweens::MoveAnchored(b.Rect(), toB, seconds).SetEase(Ease::OUT_QUAD));
    return sequence;
}

// An empty list is dropped before input is touched, since input comes back on after a playback and
// an empty move would have none.
void PreviewBoard::QueueMove(BoardPacketList packets) {
    if (packets.empty()) {
        return;
    }
    SetInputActive(false);
    mQueue.push_back(std::move(packets));
}

// The queue is checked again after each move, so one queued during playback is played by the same
// call. Input is switched back on once, after the last move, and an idle call leaves it as it was.
Routine PreviewBoard::PlayQueuedMoves() {
    while (!mQueue.empty()) {
        mPlaying = true;
        SetInputActive(false);
        BoardPacketList packets = std::move(mQueue.front());
        mQueue.pop_front();
        // Copied before the packets are moved into the playback, so LastMove() already gives this
        // move while it is being played.
        mLastMove = packets;
        co_await PlayMove(std::move(packets));
    }
    if (mPlaying) {
        mPlaying = false;
        SetInputActive(true);
    }
}

// Plays the steps strictly in order, but a fall is only started, not awaited, so that the fill
// after it overlaps it. The packets are taken by value because the coroutine must own them: the
// step references have to stay valid each time it suspends.
Routine PreviewBoard::PlayMove(BoardPacketList packets) {
    for (const BoardMessageSwapResponsePacket& packet : packets) {
        for (const BoardPieceAnimationData& step : packet.mAnimationStepsList) {
            switch (step.mType) {
            case BoardPieceAnimationType::SWAP:
                co_await PlaySwap(step);
                break;
            case BoardPieceAnimationType::REMOVE:
                co_await PlayRemove(step);
                break;
            case BoardPieceAnimationType::FALL:
                StartFall(step);
                break;
            case BoardPieceAnimationType::FILL:
                co_await PlayFill(step);
                break;
            case BoardPieceAnimationType::SHUFFLE:
                co_await PlayShuffle(step, packet.Board());
                break;
            case BoardPieceAnimationType::START:
            case BoardPieceAnimationType::END:
                break;
            }
        }
    }
    // A move can end with a fall that no fill has waited for. Without this wait the sync below
    // would snap those pieces into place in mid-fall.
    if (mFalling.IsActive()) {
        co_await mFalling;
    }
    // The last packet's snapshot is the board after the whole move; whatever the steps left,
    // the pieces end up showing exactly that.
    std::shared_ptr<const BoardMessageCreateNewBoard> final =
        packets.empty() ? nullptr : packets.back().mNewBoardMessage;
    // When the last packet carries no board, the first packet's is used. If that is missing too,
    // mSnapshot stays as it was and the sync works from it.
    if (!final && !packets.empty()) {
        final = packets.front().mNewBoardMessage;
    }
    if (final) {
        mSnapshot = std::move(final);
    }
    if (const int mended = SyncToSnapshot(); mended > 0) {
        DebugLog::LogWarning("preview board: playback left " + std::to_string(mended) +
                             " cells to mend");
    }
}

// Reads the first move of the step and nothing after it. The targets are grid locations, not the
// pieces' present positions, so a piece that was dragged a little off its rest still lands exactly
// in its cell.
Routine PreviewBoard::PlaySwap(const BoardPieceAnimationData& step) {
    if (step.mMovesList.empty()) {
        co_return;
    }
    const CellIndex start = step.mMovesList.front().mStart;
    const CellIndex end = step.mMovesList.front().mEnd;
    PreviewPiece* a = GetPiece(start[0], start[1]);
    PreviewPiece* b = GetPiece(end[0], end[1]);
    if (a == nullptr || b == nullptr) {
        co_return;
    }
    Sequence sequence = Tweens::NewSequence();
    sequence.Insert(0, TransformTweens::MoveAnchored(a->Rect(), GridLocation(end[0], end[1]),
                                                     Seconds(SWAP_SECONDS))
                           .SetEase(Ease::OUT_QUAD));
    sequence.Insert(0, TransformTweens::MoveAnchored(b->Rect(), GridLocation(start[0], start[1]),
                                                     Seconds(SWAP_SECONDS))
                           .SetEase(Ease::OUT_QUAD));
    co_await sequence;
    // A CellIndex is {x, y} while mCells is indexed [y][x]. Swapping (2, 3) with (3, 3) puts b in
    // mCells[3][2] and a in mCells[3][3]. The table and the pieces' own cells must change
    // together, as both are used to find a piece.
    mCells[start[1]][start[0]] = b;
    mCells[end[1]][end[0]] = a;
    a->SetCell(end);
    b->SetCell(start);
}

// Takes the pieces out of the table first, shrinks them all at once, then hides them and queues
// them in mRemoved, where PlayFill picks them up again.
Routine PreviewBoard::PlayRemove(const BoardPieceAnimationData& step) {
    Sequence sequence = Tweens::NewSequence();
    std::vector<PreviewPiece*> removed;
    for (const BoardPieceMoves& move : step.mMovesList) {
        // Counted before the lookup, so the tally follows the step's moves whether or not a piece
        // stands in the cell.
        ++mCleared;
        PreviewPiece* piece = GetPiece(move.mStart[0], move.mStart[1]);
        if (piece == nullptr) {
            continue;
        }
        // Emptied before the animation, so a second move naming this cell finds nothing and the
        // same piece can't enter mRemoved twice.
        mCells[move.mStart[1]][move.mStart[0]] = nullptr;
        piece->SetCell(OFF_BOARD_CELL);
        removed.push_back(piece);
        sequence.Insert(0,
                        TransformTweens::Scale(piece->GetTransform(), 0.0f, Seconds(REMOVE_SECONDS))
                            .SetEase(Ease::IN_BACK));
    }
    UpdateStatus();
    if (!removed.empty()) {
        co_await sequence;
    } else {
        // With no tween inserted there is nothing to wait for, so the unused sequence is dropped.
        sequence.Kill();
    }
    for (PreviewPiece* piece : removed) {
        // Hidden before the scale goes back to 1, or the piece would flash up at full size. The
        // scale has to be restored here because PlayFill doesn't set it.
        piece->Hide(true);
        piece->GetTransform().SetLocalScale({1, 1, 1});
        mRemoved.push_back(piece);
    }
}

// Updates the table at once and leaves the tweens running in mFalling, so the next step already
// sees the pieces in their new cells.
void PreviewBoard::StartFall(const BoardPieceAnimationData& step) {
    Sequence sequence = Tweens::NewSequence();
    // Bottom row first: every source cell is read before a piece from above lands in it.
    for (int row = 0; row < SIZE; ++row) {
        for (const BoardPieceMoves& move : step.mMovesList) {
            if (move.mStart[1] != row || !OnBoard(move.mStart) || !OnBoard(move.mEnd)) {
                continue;
            }
            // With moves (2, 1) to (2, 0) and (2, 2) to (2, 1), row 1 goes first and frees its
            // cell for the piece from row 2. The other way round, the upper piece would overwrite
            // the lower one and then be carried on to row 0 in its place.
            PreviewPiece* piece = mCells[row][move.mStart[0]];
            mCells[row][move.mStart[0]] = nullptr;
            mCells[move.mEnd[1]][move.mEnd[0]] = piece;
            if (piece == nullptr) {
                continue;
            }
            piece->SetCell(move.mEnd);
            sequence.Insert(0, TransformTweens::MoveAnchored(
                                   piece->Rect(), GridLocation(move.mEnd[0], move.mEnd[1]),
                                   Seconds(FALL_SECONDS))
                                   .SetEase(Ease::OUT_BOUNCE));
        }
    }
    // The fill that follows starts while these pieces are still falling.
    mFalling = sequence;
}

// Brings removed pieces back, oldest first, as the new ones: each gets its cell and type while
// hidden, then drops in from above the board.
Routine PreviewBoard::PlayFill(const BoardPieceAnimationData& step) {
    Sequence sequence = Tweens::NewSequence();
    // Start time of the next piece, moved on by the stagger for each piece placed. At scale 1
    // three pieces start at 0, 0.01 and 0.02 s, and the whole fill lasts 0.36 s.
    float at = 0;
    bool any = false;
    for (int row = 0; row < SIZE; ++row) {
        for (const BoardPieceMoves& move : step.mMovesList) {
            if (move.mEnd[1] != row || !OnBoard(move.mEnd)) {
                continue;
            }
            if (mRemoved.empty()) {
                // The model fills only what it removed; the final snapshot still mends the view.
                DebugLog::LogWarning("preview board: a fill found no removed piece to reuse");
                continue;
            }
            PreviewPiece* piece = mRemoved.front();
            mRemoved.pop_front();
            const int x = move.mEnd[0];
            mCells[row][x] = piece;
            piece->SetCell(move.mEnd);
            piece->SetType(move.mEndType);
            // Every new piece starts at the same height above its column, whatever row it is bound
            // for. It is placed before it is shown, so it doesn't appear where it was removed.
            piece->Rect().SetAnchoredPosition(GridLocation(x, SIZE - 1) +
                                              Vector2{0, FILL_DROP_HEIGHT});
            piece->Hide(false);
            piece->GetImage().SetAlpha(0);
            sequence.Insert(
                at, TransformTweens::Fade(piece->GetImage(), 1.0f, Seconds(FALL_SECONDS) * 0.3f));
            sequence.Insert(at, TransformTweens::MoveAnchored(piece->Rect(), GridLocation(x, row),
                                                              Seconds(FALL_SECONDS))
                                    .SetEase(Ease::OUT_BOUNCE));
            at += Seconds(FILL_STAGGER_SECONDS);
            any = true;
        }
    }
    if (any) {
        co_await sequence;
    } else {
        sequence.Kill();
    }
    // The earlier fall may outlast the fill, and a following removal must not start on pieces that
    // are still moving.
    if (mFalling.IsActive()) {
        co_await mFalling;
    }
}

// No piece changes cell here: each keeps its place, takes on its new type and gives a short punch.
Routine PreviewBoard::PlayShuffle(const BoardPieceAnimationData& step,
                                  const BoardMessageCreateNewBoard* after) {
    Sequence sequence = Tweens::NewSequence();
    bool any = false;
    for (const BoardPieceMoves& move : step.mMovesList) {
        if (!OnBoard(move.mEnd)) {
            continue;
        }
        PreviewPiece* piece = mCells[move.mEnd[1]][move.mEnd[0]];
        if (piece == nullptr) {
            continue;
        }
        // The packet's snapshot holds the types once the shuffle's own lines are cleared out of
        // sight; the step's types are from before.
        const BoardData* cell =
            after != nullptr ? after->mTypeLayoutArray.Get(move.mEnd[1], move.mEnd[0]) : nullptr;
        // Without a snapshot, or without an entry for this cell, the type in the step itself is
        // used.
        piece->SetType(cell != nullptr ? static_cast<int>(cell->type) : move.mEndType);
        sequence.Insert(0, TransformTweens::PunchScale(piece->GetTransform(), {0.25f, 0.25f, 0},
                                                       Seconds(SHUFFLE_SECONDS), 6));
        any = true;
    }
    if (any) {
        co_await sequence;
    } else {
        sequence.Kill();
    }
}

// Animation only: the table and the pieces' cells are left alone, because the pieces end where
// they began.
Routine PreviewBoard::PlayInvalidSwap(CellIndex start, CellIndex end) {
    PreviewPiece* a = GetPiece(start[0], start[1]);
    PreviewPiece* b = GetPiece(end[0], end[1]);
    if (a == nullptr || b == nullptr) {
        co_return;
    }
    // Keeps Busy() true for the whole trip, as this swap is neither in the queue nor covered by
    // mPlaying.
    mInvalidSwapRunning = true;
    SetInputActive(false);
    co_await SwapTweens(*a, *b, Seconds(SWAP_SECONDS));
    // The first call has exchanged the positions, so the same call now reads them reversed and
    // brings both pieces home.
    co_await SwapTweens(*a, *b, Seconds(SWAP_SECONDS));
    // A dragged piece starts off its rest, and the round trip returns it to that offset. Setting
    // the grid location removes it.
    a->Rect().SetAnchoredPosition(GridLocation(start[0], start[1]));
    b->Rect().SetAnchoredPosition(GridLocation(end[0], end[1]));
    mInvalidSwapRunning = false;
    SetInputActive(true);
}

// Works in three passes: clear duplicates from the table, rebuild the pool of spare pieces, then
// make each cell match the snapshot. Without a snapshot it changes nothing and returns 0.
int PreviewBoard::SyncToSnapshot() {
    if (!mSnapshot) {
        return 0;
    }
    int mended = 0;
    // Each piece in one cell at most; every other piece waits, hidden, for a cell.
    std::vector<PreviewPiece*> placed;
    for (auto& row : mCells) {
        for (PreviewPiece*& piece : row) {
            if (piece == nullptr) {
                continue;
            }
            if (std::find(placed.begin(), placed.end(), piece) != placed.end()) {
                // The first cell in row order keeps the piece; the later one is emptied here and
                // gets a spare below if the snapshot wants one.
                piece = nullptr;
                ++mended;
            } else {
                placed.push_back(piece);
            }
        }
    }
    // Rebuilt from the table instead of trusted, so a piece that a step lost track of becomes
    // usable again.
    mRemoved.clear();
    for (PreviewPiece* piece : mPieces) {
        if (std::find(placed.begin(), placed.end(), piece) == placed.end()) {
            mRemoved.push_back(piece);
        }
    }
    const BoardDataArray& layout = mSnapshot->mTypeLayoutArray;
    // The object id is unsigned, so an empty cell's -1 is compared as the largest 32-bit value.
    constexpr uint32_t EMPTY = static_cast<uint32_t>(-1);
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            const BoardData* cell = layout.Get(y, x);
            PreviewPiece*& piece = mCells[y][x];
            if (cell == nullptr || cell->objectId == EMPTY) {
                if (piece != nullptr) {
                    ++mended;
                    piece->Hide(true);
                    piece->SetCell(OFF_BOARD_CELL);
                    mRemoved.push_back(piece);
                    piece = nullptr;
                }
                continue;
            }
            if (piece == nullptr) {
                if (mRemoved.empty()) {
                    continue;
                }
                piece = mRemoved.front();
                mRemoved.pop_front();
            }
            const Vector2 rest = GridLocation(x, y);
            const Vector2 at = piece->Rect().AnchoredPosition();
            // Half a unit is allowed for rounding: a piece 0.3 off its rest is not counted, one
            // 0.6 off is. Both are set exactly to rest below.
            if (piece->Hidden() || piece->Type() != static_cast<int>(cell->type) ||
                std::fabs(at.x - rest.x) > 0.5f || std::fabs(at.y - rest.y) > 0.5f) {
                ++mended;
            }
            // Tweens tied to the transform have to go first, as one still running would write over
            // the values set below.
            TweenManager::Default().Kill(&piece->GetTransform());
            piece->SetCell({x, y});
            piece->SetType(static_cast<int>(cell->type));
            piece->Hide(false);
            piece->GetImage().SetAlpha(1);
            piece->GetTransform().SetLocalScale({1, 1, 1});
            piece->Rect().SetAnchoredPosition(rest);
        }
    }
    return mended;
}

} // namespace OrbitUI
