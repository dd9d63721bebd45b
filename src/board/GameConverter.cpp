/*
 * Moves between vertex ids, object ids and [column, row] lists. Vertex to cell is plain arithmetic
 * on the board width, while any step to or from an object reads the mesh's two tables, after the
 * id has been checked. The picks over the upward boundary choose among objects by random index.
 * UpdateAfterRemove is the one turn hook with a body, and it edits the cage sets and the
 * BoardMechanic marks in place, so whoever shares them sees the change at once.
 */
#include "board/GameConverter.h"

#include "engine/Random.h"

#include <string>

// The mesh, the mechanic and both object sets are kept as references and must outlive the
// converter. The values from init are copied, so init may be a temporary.
GameConverter::GameConverter(int32_t width, int32_t height, MatchingMesh& mesh,
                             BoardMechanic& board_mech, const GameConverterInitializer& init,
                             ObjectIDSet& uncaged, ObjectIDSet& caged)
    : mWidth(width), mHeight(height), mConversionType(init.mBoardType),
      mGeneratorMethod(init.mGeneratorMethod), mGeneratorMethodNumBasicTypes(init.mNumBasicTypes),
      mGeneratorMethodSpecialTypes(init.mSpecialTypes), mMesh(mesh), mBoardMechanic(board_mech),
      mUncagedObjects(uncaged), mCagedObjects(caged) {}

int32_t GameConverter::SquareGridIndicesListToVertex(const IndexList& indices) const {
    if (indices.size() < 2) {
        return NONE;
    }
    // The list holds the column first, but toVertexID takes the row first, hence the swapped
    // indices: {3, 2} asks for row 2, column 3.
    return mMesh.toVertexID(indices[1], indices[0]);
}

int32_t GameConverter::ConvertIndicesListToVertex(const IndexList& indices) const {
    return SquareGridIndicesListToVertex(indices);
}

int32_t GameConverter::ConvertIndicesListToObject(const IndexList& indices) const {
    const int32_t vertex = ConvertIndicesListToVertex(indices);
    if (!mMesh.validVertexID(vertex)) {
        return -1;
    }
    return mMesh.matchingVertices[static_cast<size_t>(vertex)].objectID;
}

GameConverter::IndexList GameConverter::SquareGridVertexToIndexConverter(int32_t vertex_id,
                                                                         int32_t width,
                                                                         int32_t height) const {
    // A negative id or a degenerate width has no cell (and must not divide by zero).
    if (vertex_id < 0 || width <= 0) {
        return {NONE, NONE};
    }
    // Vertices are numbered row by row: with width 8, vertex 19 gives column 19 % 8 = 3 and row 19
    // / 8 = 2. The row is not checked against height, so the caller must pass a vertex that is on
    // the board.
    const int32_t column = vertex_id % width;
    const int32_t row = vertex_id / width;
    // Both flags are tested first so that the text is not built on every conversion while logging
    // is off.
    if (Logger::sLoggingEnabled && mLog.mIsEnabled) {
        mLog.Log("row = " + std::to_string(row) + " column = " + std::to_string(column) +
                 " height = " + std::to_string(height) + " width = " + std::to_string(width));
    }
    return {column, row};
}

GameConverter::IndexList GameConverter::ConvertVertexToIndex(int32_t vertex) const {
    return SquareGridVertexToIndexConverter(vertex, mWidth, mHeight);
}

GameConverter::IndexList GameConverter::ConvertObjectToIndex(int32_t object_id) const {
    if (!mMesh.validObjectID(object_id)) {
        // An unknown object gives an empty list, unlike a negative vertex, which gives {NONE,
        // NONE}; check the size before reading an element.
        return {};
    }
    return ConvertVertexToIndex(mMesh.matchingObjects[static_cast<size_t>(object_id)].vertexID);
}

int32_t GameConverter::ConvertObjectToVertex(int32_t object_id) const {
    if (!mMesh.validObjectID(object_id)) {
        return NONE;
    }
    return mMesh.matchingObjects[static_cast<size_t>(object_id)].vertexID;
}

int32_t GameConverter::GenerateType() const {
    return GenerateRandomType();
}

int32_t GameConverter::GenerateRandomType() const {
    // The upper bound must stay exclusive: the draw is 0 to 5, and 6 is already
    // BOSS_SPECIAL_WHITE.
    return engine::Random::Range(0, static_cast<int>(GridType::MAX_NORMAL_TYPES));
}

int32_t GameConverter::GetRandomObjectIDAtFillBoundary(const std::vector<Move>& moves) const {
    std::vector<int32_t> candidates;
    for (const Move& move : moves) {
        // The position comes from the mesh and not from the move's endVertexID, so the result
        // depends on where the mesh has the object at the time of the call.
        const int32_t vertex = ConvertObjectToVertex(move.objectID);
        if (mBoardMechanic.isFallBoundary(vertex, MatchingMesh::UP)) {
            candidates.push_back(move.objectID);
        }
    }
    // With no candidate at the boundary the highest move decides; an empty move list therefore
    // ends as NONE.
    if (candidates.empty()) {
        return GetObjectIDOfHighestMove(moves);
    }
    const int pick = engine::Random::Range(0, static_cast<int>(candidates.size()));
    return candidates[static_cast<size_t>(pick)];
}

int32_t GameConverter::GetObjectIDOfHighestMove(const std::vector<Move>& moves) const {
    int32_t best = NONE;
    int32_t bestRow = 0;
    for (const Move& move : moves) {
        const int32_t row = mMesh.toRow(move.endVertexID);
        // The NONE test lets the first move win whatever its row. The strict comparison keeps the
        // earlier move on a tie: end rows 4, 6, 6 pick the second move.
        if (best == NONE || row > bestRow) {
            best = move.objectID;
            bestRow = row;
        }
    }
    return best;
}

int32_t GameConverter::GetRandomObjectIDAtFillBoundary() const {
    std::vector<int32_t> candidates;
    for (int32_t object : mBoardMechanic.GetObjectIDsAtFallBoundary(MatchingMesh::UP)) {
        if (object != NONE) {
            candidates.push_back(object);
        }
    }
    // Unlike the overload that takes moves, this one has no fallback, and the empty case must
    // leave before an index is drawn.
    if (candidates.empty()) {
        return NONE;
    }
    const int pick = engine::Random::Range(0, static_cast<int>(candidates.size()));
    return candidates[static_cast<size_t>(pick)];
}

void GameConverter::UpdateAfterSwapBeforeApply(const BoardMechanic::SwapResult&) {}

void GameConverter::UpdateAfterSwapAfterApply(const BoardMechanic::SwapResult&,
                                              const std::vector<Move>&) {}

void GameConverter::UpdateAfterRemove(const BoardMechanic::RemoveResult& remove_result,
                                      const std::vector<int32_t>&) {
    const BoardMechanic& marks = mBoardMechanic;
    // Leaves early when there is nothing to clear. The condition has to cover every set the loop
    // below cleans; a new kind of mark must be added in both places, or removed pieces could keep
    // it.
    if (mUncagedObjects.empty() && mCagedObjects.empty() && marks.mSwapDisabledObjectIDs.empty() &&
        marks.mSwapAdjacentRemovalSensitiveObjectIDs.empty() &&
        marks.mFallTunnelObjectIDs.empty() && marks.mFallBoundarySensitiveObjectIDs.empty()) {
        return;
    }
    for (const Move& move : remove_result.moves) {
        mUncagedObjects.erase(move.objectID);
        mCagedObjects.erase(move.objectID);
        // The object goes back to the pool and will come back as an ordinary new piece, so it
        // must not keep the behaviour of a cage or an animal.
        mBoardMechanic.ObjectWantsThatSwappitySwap(move.objectID);
        mBoardMechanic.ObjectDontCareAboutNoAdjacentRemoval(move.objectID);
        mBoardMechanic.ObjectHasGivenUpThatFallTunnelLife(move.objectID);
        mBoardMechanic.ObjectLearnedToBeFallBoundaryTolerant(move.objectID);
    }
}

void GameConverter::UpdateAfterFallBeforeApply(const BoardMechanic::FallResult&) {}
void GameConverter::UpdateAfterFallAfterApply(const BoardMechanic::FallResult&) {}
void GameConverter::UpdateAfterFillBeforeApply(const BoardMechanic::FillResult&) {}
void GameConverter::UpdateAfterFillAfterApply(const BoardMechanic::FillResult&) {}
