#pragma once

#include "board/BoardMechanic.h"
#include "board/BoardPieceAnimationData.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class BoardMessageCreateNewBoard;
class GameConverter;

/// What one board operation did, in order: the animation steps with the cells each piece moves
/// between, the raw mechanic results, and a snapshot of the board. Built by the board manager,
/// then handed out and never changed.
class BoardMessageSwapResponsePacket {
public:
    // Each result is copied into the packet's own lists, which keep their room when the packet
    // is cleared and written again.
    void UpdatePacketWithSwapData(const BoardMechanic::SwapResult& result,
                                  const GameConverter& converter);
    /// Written while the removed pieces are still readable on their cells, or after they left
    /// (their types are then -1).
    void UpdatePacketWithRemoveData(const BoardMechanic::RemoveResult& remove,
                                    const GameConverter& converter,
                                    const std::vector<int32_t>& objs_removed_from_cages);
    void UpdatePacketWithFallData(const BoardMechanic::FallResult& fall,
                                  const GameConverter& converter);
    void UpdatePacketWithFillData(const BoardMechanic::FillResult& fill,
                                  const GameConverter& converter);
    void UpdatePacketWithShuffleData(const BoardMechanic::FillResult& shuffle,
                                     const GameConverter& converter);
    void UpdatePacketForStart();
    void UpdatePacketForEnd();
    /// Back to a packet as new (every member below), keeping the storage of its lists and steps
    /// for what is written into it next.
    void Clear();

    /// The snapshot of the board; null until one was set.
    const BoardMessageCreateNewBoard* Board() const { return mNewBoardMessage.get(); }

    BoardMechanic::SwapResult mSwapResult;
    BoardMechanic::RemoveResult mRemoveResult;
    BoardMechanic::FallResult mFallResult;
    BoardMechanic::FillResult mFillResult;
    BoardMechanic::FillResult mShuffleResult;
    /// Shared with whoever received the snapshot; never changed once set.
    std::shared_ptr<const BoardMessageCreateNewBoard> mNewBoardMessage;
    std::vector<BoardPieceAnimationData> mAnimationStepsList;
    bool mIsIndirectMatch = false;
    /// For a cascade, the cell (x = column, y = row) where the scan found its match.
    std::array<int32_t, 2> mBoardIndex = {0, 0};

private:
    /// Steps of an earlier use, emptied, whose lists the next steps reuse. They are storage,
    /// not content: a copy of the packet starts without them.
    struct SpareSteps {
        SpareSteps() = default;
        SpareSteps(const SpareSteps&) : mSteps() {}
        SpareSteps& operator=(const SpareSteps&) { return *this; }
        SpareSteps(SpareSteps&&) noexcept = default;
        SpareSteps& operator=(SpareSteps&&) noexcept = default;
        ~SpareSteps() = default;

        std::vector<BoardPieceAnimationData> mSteps;
    };

    /// Appends an empty step of that type, on a spare step's storage when there is one.
    BoardPieceAnimationData& AddStep(BoardPieceAnimationType type);
    /// A step of moves built like a fill: from off the board onto each move's end cell.
    void AddArrivalStep(BoardPieceAnimationType type, const std::vector<BoardMechanic::Move>& moves,
                        const GameConverter& converter);

    SpareSteps mSpareSteps;
};
