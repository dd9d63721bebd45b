/*
 * Writes the result of each board operation into a packet twice: as an animation step in cells and
 * piece types, and as a raw copy of the mechanic's result. Steps are appended in call order, while
 * a second result of the same kind overwrites the raw copy of the first. Types come from the
 * converter at the moment of the call, so the state of the board then decides what a step records.
 * Clear moves used steps to a spare list, from which AddStep takes their storage back.
 */
#include "board/BoardMessageSwapResponsePacket.h"

#include "board/BoardSize.h"
#include "board/GameConverter.h"

#include <type_traits>
#include <utility>

// Packet lists grow by moving their packets: a copy there would allocate every list again.
static_assert(std::is_nothrow_move_constructible_v<BoardMessageSwapResponsePacket>);

namespace {
// 7 * 7 = 49 cells, the room a list takes when it first has to grow.
constexpr size_t CELLS = static_cast<size_t>(BOARD_COLUMNS) * BOARD_ROWS;

// Assigns into the existing buffer. With no capacity and 3 entries to copy it reserves 49, so a
// later copy of 20 fits without allocating; an empty source reserves nothing.
template <class T> void CopyList(std::vector<T>& to, const std::vector<T>& from) {
    ReserveBoardRoom(to, from.size(), CELLS);
    to.assign(from.begin(), from.end());
}
} // namespace

// The returned reference points into the step list, so it holds only until a later append makes
// that list grow.
BoardPieceAnimationData& BoardMessageSwapResponsePacket::AddStep(BoardPieceAnimationType type) {
    // A turn's packet holds up to four steps (swap, remove, fall, fill): grow once.
    if (mAnimationStepsList.capacity() == 0) {
        mAnimationStepsList.reserve(4);
    }
    std::vector<BoardPieceAnimationData>& spare = mSpareSteps.mSteps;
    if (spare.empty()) {
        return mAnimationStepsList.emplace_back(type);
    }
    // The spare step brings its list buffers along; Clear emptied them, so only the type is left
    // over from its earlier use and must be set again.
    BoardPieceAnimationData& step = mAnimationStepsList.emplace_back(std::move(spare.back()));
    spare.pop_back();
    step.mType = type;
    return step;
}

void BoardMessageSwapResponsePacket::Clear() {
    mSwapResult.Clear();
    mRemoveResult.Clear();
    mFallResult.Clear();
    mFillResult.Clear();
    mShuffleResult.Clear();
    // Gives up only this packet's share; a receiver that still holds the snapshot keeps it alive.
    mNewBoardMessage.reset();
    // Kept last step first, so that AddStep hands the first step's storage to the first step
    // again: a step is usually of the same kind and size as the one written there last time.
    std::vector<BoardPieceAnimationData>& spare = mSpareSteps.mSteps;
    // Never more steps than the list ever held at once, so its capacity is room enough.
    spare.reserve(mAnimationStepsList.capacity());
    // Steps swap, remove, fall are stored as fall, remove, swap, so taking from the back yields
    // swap first. Spares left over from before stay in front and are used last.
    for (auto step = mAnimationStepsList.rbegin(); step != mAnimationStepsList.rend(); ++step) {
        step->mMovesList.clear();
        step->mInformationList.clear();
        spare.push_back(std::move(*step));
    }
    // Destroys the moved-from steps but keeps the list's capacity, so AddStep does not reserve
    // again.
    mAnimationStepsList.clear();
    mIsIndirectMatch = false;
    mBoardIndex = {0, 0};
}

void BoardMessageSwapResponsePacket::UpdatePacketWithSwapData(
    const BoardMechanic::SwapResult& result, const GameConverter& converter) {
    BoardPieceAnimationData& step = AddStep(BoardPieceAnimationType::SWAP);
    const CellIndex secondary = converter.VertexToCell(result.secondaryVertexID);
    const CellIndex primary = converter.VertexToCell(result.primaryVertexID);
    const int32_t secondaryType = converter.ConvertVertexToType(result.secondaryVertexID);
    const int32_t primaryType = converter.ConvertVertexToType(result.primaryVertexID);
    ReserveBoardRoom(step.mMovesList, 2, CELLS);
    // Two mirrored moves, each ending where the other starts. The end type is what the board holds
    // on that cell now: with type 4 on the secondary cell and 1 on the primary, the moves read 4
    // to 1 and 1 to 4.
    step.mMovesList.emplace_back(secondary, secondaryType, primary, primaryType);
    step.mMovesList.emplace_back(primary, primaryType, secondary, secondaryType);
    // Always two moves, so the list is written in place after the first swap.
    mSwapResult = result;
}

void BoardMessageSwapResponsePacket::UpdatePacketWithRemoveData(
    const BoardMechanic::RemoveResult& remove, const GameConverter& converter,
    const std::vector<int32_t>&) {
    BoardPieceAnimationData& step = AddStep(BoardPieceAnimationType::REMOVE);
    ReserveBoardRoom(step.mMovesList, remove.moves.size(), CELLS);
    for (const BoardMechanic::Move& move : remove.moves) {
        // Only moves that leave the board become animation; one with a real end vertex is left out
        // of the step but stays in the raw copy below.
        if (move.endVertexID != MatchingMesh::NONE) {
            continue;
        }
        step.mMovesList.emplace_back(converter.VertexToCell(move.startVertexID),
                                     converter.ConvertVertexToType(move.startVertexID),
                                     OFF_BOARD_CELL, -1);
    }
    // The record is attached only when there is something to report, so a step without it had no
    // activated pieces. Its cells follow ascending object id.
    if (!remove.adjacentRemovalActivatedObjectIDs.empty()) {
        auto info = std::make_shared<BoardInformationNextToCage>();
        for (int32_t object : remove.adjacentRemovalActivatedObjectIDs) {
            info->mIndices.push_back(
                converter.VertexToCell(converter.ConvertObjectToVertex(object)));
        }
        step.mInformationList.emplace_back(BoardUpdateInformationType::NEXT_TO_CAGE,
                                           std::move(info));
    }
    mRemoveResult.adjacentRemovalActivatedObjectIDs = remove.adjacentRemovalActivatedObjectIDs;
    CopyList(mRemoveResult.moves, remove.moves);
}

void BoardMessageSwapResponsePacket::UpdatePacketWithFallData(const BoardMechanic::FallResult& fall,
                                                              const GameConverter& converter) {
    BoardPieceAnimationData& step = AddStep(BoardPieceAnimationType::FALL);
    ReserveBoardRoom(step.mMovesList, fall.moves.size(), CELLS);
    // Both types are read from the board as it stands, so writing the step before or after the
    // moves are applied can give different types for the same moves.
    for (const BoardMechanic::Move& move : fall.moves) {
        step.mMovesList.emplace_back(converter.VertexToCell(move.startVertexID),
                                     converter.ConvertVertexToType(move.startVertexID),
                                     converter.VertexToCell(move.endVertexID),
                                     converter.ConvertVertexToType(move.endVertexID));
    }
    CopyList(mFallResult.moves, fall.moves);
    CopyList(mFallResult.initialEmptyVertexIDs, fall.initialEmptyVertexIDs);
    CopyList(mFallResult.finalEmptyVertexIDs, fall.finalEmptyVertexIDs);
    CopyList(mFallResult.tunnelVertexIDs, fall.tunnelVertexIDs);
    mFallResult.sensitiveObjectIDsAtBoundary = fall.sensitiveObjectIDsAtBoundary;
}

// Start vertices are ignored here. The type is read from the end cell, so a new piece must already
// stand there; a cell that is still empty gives -1.
void BoardMessageSwapResponsePacket::AddArrivalStep(BoardPieceAnimationType type,
                                                    const std::vector<BoardMechanic::Move>& moves,
                                                    const GameConverter& converter) {
    BoardPieceAnimationData& step = AddStep(type);
    ReserveBoardRoom(step.mMovesList, moves.size(), CELLS);
    for (const BoardMechanic::Move& move : moves) {
        step.mMovesList.emplace_back(OFF_BOARD_CELL, -1, converter.VertexToCell(move.endVertexID),
                                     converter.ConvertVertexToType(move.endVertexID));
    }
}

void BoardMessageSwapResponsePacket::UpdatePacketWithFillData(const BoardMechanic::FillResult& fill,
                                                              const GameConverter& converter) {
    AddArrivalStep(BoardPieceAnimationType::FILL, fill.moves, converter);
    CopyList(mFillResult.moves, fill.moves);
}

void BoardMessageSwapResponsePacket::UpdatePacketWithShuffleData(
    const BoardMechanic::FillResult& shuffle, const GameConverter& converter) {
    AddArrivalStep(BoardPieceAnimationType::SHUFFLE, shuffle.moves, converter);
    // Kept apart from the fill's moves although both share a result type, so one packet can hold a
    // fill and a shuffle.
    CopyList(mShuffleResult.moves, shuffle.moves);
}

// A marker step: both its lists stay empty and no raw result is touched.
void BoardMessageSwapResponsePacket::UpdatePacketForStart() {
    AddStep(BoardPieceAnimationType::START);
}

void BoardMessageSwapResponsePacket::UpdatePacketForEnd() {
    AddStep(BoardPieceAnimationType::END);
}
