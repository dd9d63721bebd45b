#pragma once

#include "board/BoardMechanic.h"
#include "board/BoardPieceMoves.h"
#include "board/GameConverterInitializer.h"
#include "core/Logger.h"
#include "matching/MatchingMesh.h"

#include <cstdint>
#include <optional>
#include <vector>

/// Translates between mesh vertices, mesh objects and board cells ([column, row] lists), draws
/// piece types, picks which new piece becomes a rescued animal, and hears about every step of a
/// turn (only removals matter: removed pieces leave the cage bookkeeping).
class GameConverter {
public:
    static constexpr int32_t NONE = MatchingMesh::NONE;
    /// How many cageable pieces the boss set-up asks for at most.
    static constexpr int32_t sMAX_CAGEABLES_ON_BOARD = 2;

    using Move = MatchingMesh::Move;
    using IndexList = std::vector<int32_t>;

    GameConverter(int32_t width, int32_t height, MatchingMesh& mesh, BoardMechanic& board_mech,
                  const GameConverterInitializer& init, ObjectIDSet& uncaged, ObjectIDSet& caged);
    GameConverter(const GameConverter&) = delete;
    GameConverter& operator=(const GameConverter&) = delete;

    int32_t SquareGridIndicesListToVertex(const IndexList& indices) const;
    int32_t ConvertIndicesListToVertex(const IndexList& indices) const;
    int32_t ConvertIndicesListToObject(const IndexList& indices) const;
    IndexList SquareGridVertexToIndexConverter(int32_t vertex_id, int32_t width,
                                               int32_t height) const;
    IndexList ConvertVertexToIndex(int32_t vertex) const;
    IndexList ConvertObjectToIndex(int32_t object_id) const;
    int32_t ConvertVertexToObject(int32_t vertex) const {
        return mMesh.validVertexID(vertex)
                   ? mMesh.matchingVertices[static_cast<size_t>(vertex)].objectID
                   : NONE;
    }
    int32_t ConvertObjectToVertex(int32_t object_id) const;
    /// -1 for an empty or invalid vertex.
    int32_t ConvertVertexToType(int32_t vertex) const {
        const int32_t object = ConvertVertexToObject(vertex);
        return mMesh.validObjectID(object) ? mMesh.matchingObjects[static_cast<size_t>(object)].type
                                           : -1;
    }
    bool IsValidVertex(int32_t vertex) const { return mMesh.validVertexID(vertex); }
    bool IsValidObject(int32_t object_id) const { return mMesh.validObjectID(object_id); }

    /// ConvertVertexToIndex as a fixed pair, without a list or a log line, for the packet writer.
    CellIndex VertexToCell(int32_t vertex) const {
        if (vertex < 0 || mWidth <= 0) {
            return OFF_BOARD_CELL;
        }
        return {vertex % mWidth, vertex / mWidth};
    }
    /// The vertex of a cell, NONE off the board.
    int32_t CellToVertex(const CellIndex& cell) const { return mMesh.toVertexID(cell[1], cell[0]); }

    int32_t GenerateType() const;
    int32_t GenerateRandomType() const;

    int32_t GetRandomObjectIDAtFillBoundary(const std::vector<Move>& moves) const;
    int32_t GetObjectIDOfHighestMove(const std::vector<Move>& moves) const;
    int32_t GetRandomObjectIDAtFillBoundary() const;

    void UpdateAfterSwapBeforeApply(const BoardMechanic::SwapResult& swap_result);
    void UpdateAfterSwapAfterApply(const BoardMechanic::SwapResult& swap_result,
                                   const std::vector<Move>& invalid_moves);
    void UpdateAfterRemove(const BoardMechanic::RemoveResult& remove_result,
                           const std::vector<int32_t>& object_ids);
    void UpdateAfterFallBeforeApply(const BoardMechanic::FallResult& fall_result);
    void UpdateAfterFallAfterApply(const BoardMechanic::FallResult& fall_result);
    void UpdateAfterFillBeforeApply(const BoardMechanic::FillResult& fill_result);
    void UpdateAfterFillAfterApply(const BoardMechanic::FillResult& fill_result);

    int32_t mWidth;
    int32_t mHeight;
    BoardManagerConverterType mConversionType;
    BoardManagerTypeGenerator mGeneratorMethod;
    int32_t mGeneratorMethodNumBasicTypes;
    std::optional<std::vector<int32_t>> mGeneratorMethodSpecialTypes;
    MatchingMesh& mMesh;
    BoardMechanic& mBoardMechanic;
    ObjectIDSet& mUncagedObjects;
    ObjectIDSet& mCagedObjects;
    int32_t mNeedsNewUncaged = 0;
    Logger mLog{false, "GameConverter"};
};
