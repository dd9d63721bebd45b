#include "board/BoardMessageSwapResponsePacket.h"

#include "board/GameConverter.h"

void BoardMessageSwapResponsePacket::AddStep(BoardPieceAnimationData step) {
    // A turn's packet holds up to four steps (swap, remove, fall, fill): grow once.
    if (mAnimationStepsList.capacity() == 0) {
        mAnimationStepsList.reserve(4);
    }
    mAnimationStepsList.push_back(std::move(step));
}

void BoardMessageSwapResponsePacket::UpdatePacketWithSwapData(BoardMechanic::SwapResult result,
                                                              const GameConverter& converter) {
    BoardPieceAnimationData step(BoardPieceAnimationType::SWAP);
    const CellIndex secondary = converter.VertexToCell(result.secondaryVertexID);
    const CellIndex primary = converter.VertexToCell(result.primaryVertexID);
    const int32_t secondaryType = converter.ConvertVertexToType(result.secondaryVertexID);
    const int32_t primaryType = converter.ConvertVertexToType(result.primaryVertexID);
    step.mMovesList.reserve(2);
    step.mMovesList.emplace_back(secondary, secondaryType, primary, primaryType);
    step.mMovesList.emplace_back(primary, primaryType, secondary, secondaryType);
    AddStep(std::move(step));
    mSwapResult = std::move(result);
}

void BoardMessageSwapResponsePacket::UpdatePacketWithRemoveData(BoardMechanic::RemoveResult remove,
                                                                const GameConverter& converter,
                                                                const std::vector<int32_t>&) {
    BoardPieceAnimationData step(BoardPieceAnimationType::REMOVE);
    step.mMovesList.reserve(remove.moves.size());
    for (const BoardMechanic::Move& move : remove.moves) {
        if (move.endVertexID != MatchingMesh::NONE) {
            continue;
        }
        step.mMovesList.emplace_back(converter.VertexToCell(move.startVertexID),
                                     converter.ConvertVertexToType(move.startVertexID),
                                     OFF_BOARD_CELL, -1);
    }
    if (!remove.adjacentRemovalActivatedObjectIDs.empty()) {
        auto info = std::make_shared<BoardInformationNextToCage>();
        for (int32_t object : remove.adjacentRemovalActivatedObjectIDs) {
            info->mIndices.push_back(
                converter.VertexToCell(converter.ConvertObjectToVertex(object)));
        }
        step.mInformationList.emplace_back(BoardUpdateInformationType::NEXT_TO_CAGE,
                                           std::move(info));
    }
    AddStep(std::move(step));
    mRemoveResult = std::move(remove);
}

void BoardMessageSwapResponsePacket::UpdatePacketWithFallData(BoardMechanic::FallResult fall,
                                                              const GameConverter& converter) {
    BoardPieceAnimationData step(BoardPieceAnimationType::FALL);
    step.mMovesList.reserve(fall.moves.size());
    for (const BoardMechanic::Move& move : fall.moves) {
        step.mMovesList.emplace_back(converter.VertexToCell(move.startVertexID),
                                     converter.ConvertVertexToType(move.startVertexID),
                                     converter.VertexToCell(move.endVertexID),
                                     converter.ConvertVertexToType(move.endVertexID));
    }
    AddStep(std::move(step));
    mFallResult = std::move(fall);
}

BoardPieceAnimationData
BoardMessageSwapResponsePacket::ArrivalStep(BoardPieceAnimationType type,
                                            const std::vector<BoardMechanic::Move>& moves,
                                            const GameConverter& converter) const {
    BoardPieceAnimationData step(type);
    step.mMovesList.reserve(moves.size());
    for (const BoardMechanic::Move& move : moves) {
        step.mMovesList.emplace_back(OFF_BOARD_CELL, -1, converter.VertexToCell(move.endVertexID),
                                     converter.ConvertVertexToType(move.endVertexID));
    }
    return step;
}

void BoardMessageSwapResponsePacket::UpdatePacketWithFillData(BoardMechanic::FillResult fill,
                                                              const GameConverter& converter) {
    AddStep(ArrivalStep(BoardPieceAnimationType::FILL, fill.moves, converter));
    mFillResult = std::move(fill);
}

void BoardMessageSwapResponsePacket::UpdatePacketWithShuffleData(BoardMechanic::FillResult shuffle,
                                                                 const GameConverter& converter) {
    AddStep(ArrivalStep(BoardPieceAnimationType::SHUFFLE, shuffle.moves, converter));
    mShuffleResult = std::move(shuffle);
}

void BoardMessageSwapResponsePacket::UpdatePacketForStart() {
    AddStep(BoardPieceAnimationData(BoardPieceAnimationType::START));
}

void BoardMessageSwapResponsePacket::UpdatePacketForEnd() {
    AddStep(BoardPieceAnimationData(BoardPieceAnimationType::END));
}
