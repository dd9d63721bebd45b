/*
 * Plays turns on a MatchingMesh: a valid swap is applied, its lines are removed, the pieces above
 * fall, the gaps are filled, and this repeats until no line is left. Each step collects its
 * changes in mMoves and hands them to the mesh in one batch, clearing the list before reuse.
 * SwapRemoveFall can be called alone to stop before the fill. Random choices come from the shared
 * engine::Random, so it must be seeded before construction for a board to be repeatable.
 */
#include "model/MeshTurn.h"

#include "board/GridTypeList.h"
#include "engine/Random.h"

MeshTurn::MeshTurn() : mBag(GridTypeList::NORMAL_TYPES.begin(), GridTypeList::NORMAL_TYPES.end()) {
    mMesh.SetSize(7, 7);
    mMesh.InitializeVertices();
    // Two objects for each of the 49 cells. At most 49 are on the board, so at least 49 are free
    // and Fill cannot run out.
    mMesh.SetObjectCount(98);
    mMesh.InitializeObjects();
    for (int32_t id = 0; id < 98; ++id) {
        mMesh.SetObjectType(id, engine::Random::Range(0, 6));
    }
    mMoves.reserve(128);
    mUnplaced.reserve(98);
}

void MeshTurn::NewBoard() {
    mMesh.AnnihilateAllObjects();
    mMesh.mPattern.ClearAll();
    Fill(false);
    ClearMatches();
}

// Unlike NewBoard, this does not call ClearAll on the recogniser.
void MeshTurn::Shuffle() {
    mMesh.AnnihilateAllObjects();
    Fill(false);
    ClearMatches();
}

bool MeshTurn::IsValidSwapOn(const MatchingMesh& mMesh, int32_t vertex, int32_t direction) {
    int32_t n = mMesh.getVertexInDirection(vertex, direction);
    if (n == MatchingMesh::NONE) {
        return false;
    }
    int32_t a = mMesh.matchingVertices[vertex].objectID;
    int32_t b = mMesh.matchingVertices[n].objectID;
    // Both cells must hold a piece. A match count from the neighbour back towards the vertex means
    // the two pieces already match, so swapping them would change nothing.
    if (!mMesh.validObjectID(a) || !mMesh.validObjectID(b) ||
        mMesh.matchingVertices[n].matchCount[MatchingMesh::OPPOSITE[direction]] != 0) {
        return false;
    }
    auto primary = mMesh.PreviewMatchCountForObjectPlacement(n, a);
    // The preview runs on the unswapped board, where piece a still stands on its old vertex.
    // Looking back from n it would count itself, so that direction is zeroed; the same goes for b
    // below.
    primary[MatchingMesh::OPPOSITE[direction]] = 0;
    auto secondary = mMesh.PreviewMatchCountForObjectPlacement(vertex, b);
    secondary[direction] = 0;
    return mMesh.GetBlobCount(primary) + mMesh.GetBlobCount(secondary) > 0;
}

bool MeshTurn::Turn(int32_t vertex, int32_t direction) {
    if (!SwapRemoveFall(vertex, direction)) {
        return false;
    }
    Fill(true);
    ClearMatches();
    return true;
}

bool MeshTurn::SwapRemoveFall(int32_t vertex, int32_t direction) {
    if (!IsValidSwap(vertex, direction)) {
        return false;
    }
    int32_t n = mMesh.getVertexInDirection(vertex, direction);
    int32_t a = mMesh.matchingVertices[vertex].objectID;
    int32_t b = mMesh.matchingVertices[n].objectID;
    mMoves.clear();
    mMoves.push_back({a, vertex, n});
    mMoves.push_back({b, n, vertex});
    mMesh.ApplyMoves(mMoves);
    mMoves.clear();
    // Either piece may have completed a line, so both cells are checked.
    mMesh.RemoveBlobs(n, mMoves);
    mMesh.RemoveBlobs(vertex, mMoves);
    Fall();
    return true;
}

void MeshTurn::Fall() {
    mMoves.clear();
    for (int32_t column = 0; column < mMesh.columnCount; ++column) {
        int32_t free = 0;
        for (int32_t row = 0; row < mMesh.rowCount; ++row) {
            int32_t v = mMesh.toVertexID(row, column);
            int32_t object = mMesh.matchingVertices[v].objectID;
            if (object == MatchingMesh::NONE) {
                continue;
            }
            // free is the lowest row not yet taken. With pieces in rows 0 and 3 only, the first
            // stays and the second moves to row 1. The mesh is not changed until the scan ends.
            if (row != free) {
                mMoves.push_back({object, v, mMesh.toVertexID(free, column)});
            }
            ++free;
        }
    }
    mMesh.ApplyMoves(mMoves);
}

void MeshTurn::Fill(bool allowBlobs) {
    mMesh.AllUnusedObjectIDs(mUnplaced);
    auto assignment = mMesh.mPattern.GetRandomPreBlobForcingAssignment(mBag, allowBlobs);
    mMoves.clear();
    for (int32_t v = 0; v < mMesh.vertexCount; ++v) {
        if (!mMesh.isVacant(v)) {
            continue;
        }
        int32_t object = mUnplaced.back();
        mUnplaced.pop_back();
        // A free object may still carry the type of its last use, so it is retyped before it is
        // placed.
        mMesh.SetObjectType(object, assignment[v]);
        mMoves.push_back({object, MatchingMesh::NONE, v});
    }
    mMesh.ApplyMoves(mMoves);
}

// Fill(true) may itself create lines, so the search starts again after each refill and ends only
// when no vertex is in one.
void MeshTurn::ClearMatches() {
    // Each pass clears the lines through the lowest vertex in one, as a scan in id order would.
    for (int32_t v = mMesh.FirstVertexInBlob(); v != MatchingMesh::NONE;
         v = mMesh.FirstVertexInBlob()) {
        mMoves.clear();
        mMesh.RemoveBlobs(v, mMoves);
        Fall();
        Fill(true);
    }
}
