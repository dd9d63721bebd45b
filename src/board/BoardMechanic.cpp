/*
 * Works out what swaps, removals, falls and fills do to a matching mesh, and keeps sets of object
 * ids that change how single pieces behave. Initialize has to run first, as it stores the mesh and
 * builds the edge lists and line masks that falls rely on. Swaps, falls and fills come back as
 * lists of moves that the caller applies to the mesh, while blob removals change it at once. The
 * next step therefore needs the previous moves to be applied already. Most queries return an empty
 * or false result when no mesh is set.
 */
#include "board/BoardMechanic.h"

#include "board/BoardSize.h"

#include <algorithm>
#include <bit>
#include <string>

namespace {
constexpr int32_t NONE = MatchingMesh::NONE;
} // namespace

// Only the mesh's address is kept, so the mesh must outlive this object. It is stored before
// InitializeFall, which walks it.
void BoardMechanic::Initialize(MatchingMesh& mesh) {
    mMesh = &mesh;
    InitializeSwap();
    InitializeFall();
}

void BoardMechanic::InitializeSwap() {
    mSwapDisabledObjectIDs = {};
    mSwapAdjacentRemovalSensitiveObjectIDs = {};
}

// For each direction, entry i of the boundary list and entry i of the mask list describe the same
// line, and Fall depends on that pairing. Both lists are rebuilt from the mesh's neighbour links,
// so a change of those links needs another call.
void BoardMechanic::InitializeFall() {
    for (auto& list : mFallBoundaryVertexIDs) {
        list.clear();
    }
    for (auto& list : mFallLineMasks) {
        list.clear();
    }
    if (mMesh != nullptr) {
        for (int32_t v = 0; v < mMesh->vertexCount; ++v) {
            for (int32_t d = 0; d < MatchingMesh::DIRECTIONS; ++d) {
                if (mMesh->getVertexInDirection(v, d) == NONE) {
                    mFallBoundaryVertexIDs[static_cast<size_t>(d)].push_back(v);
                }
            }
        }
        // The cells of each line a fall walks, from its boundary vertex against the fall.
        for (int32_t d = 0; d < MatchingMesh::DIRECTIONS; ++d) {
            const int32_t against = MatchingMesh::OPPOSITE[static_cast<size_t>(d)];
            for (int32_t bottom : mFallBoundaryVertexIDs[static_cast<size_t>(d)]) {
                uint64_t mask = 0;
                for (int32_t v = bottom; v != NONE; v = mMesh->getVertexInDirection(v, against)) {
                    // One bit stands for each cell, so a line through vertices 3, 11 and 19 gets a
                    // mask with exactly those three bits set. The 64-bit word limits this to
                    // vertex numbers below 64.
                    mask |= uint64_t{1} << (static_cast<uint32_t>(v) & 63u);
                }
                mFallLineMasks[static_cast<size_t>(d)].push_back(mask);
            }
        }
    }
    mFallTunnelObjectIDs = {};
    mFallBoundarySensitiveObjectIDs = {};
}

void BoardMechanic::ObjectIdentifiesAsSwapDisabled(int32_t objectID) {
    mSwapDisabledObjectIDs.insert(objectID);
}
void BoardMechanic::ObjectWantsThatSwappitySwap(int32_t objectID) {
    mSwapDisabledObjectIDs.erase(objectID);
}
void BoardMechanic::ObjectIdentifiesAsAdjacentRemovalSensitive(int32_t objectID) {
    mSwapAdjacentRemovalSensitiveObjectIDs.insert(objectID);
}
void BoardMechanic::ObjectDontCareAboutNoAdjacentRemoval(int32_t objectID) {
    mSwapAdjacentRemovalSensitiveObjectIDs.erase(objectID);
}
void BoardMechanic::ObjectIdentifiesAsFallTunnel(int32_t objectID) {
    mFallTunnelObjectIDs.insert(objectID);
}
void BoardMechanic::ObjectHasGivenUpThatFallTunnelLife(int32_t objectID) {
    mFallTunnelObjectIDs.erase(objectID);
}
void BoardMechanic::ObjectIdentifiesAsFallBoundarySensitive(int32_t objectID) {
    mFallBoundarySensitiveObjectIDs.insert(objectID);
}
void BoardMechanic::ObjectLearnedToBeFallBoundaryTolerant(int32_t objectID) {
    mFallBoundarySensitiveObjectIDs.erase(objectID);
}

// Drops the marks on pieces but keeps the mesh pointer, the boundary lists and the line masks, so
// falls still work afterwards.
void BoardMechanic::Clear() {
    mSwapDisabledObjectIDs.clear();
    mSwapAdjacentRemovalSensitiveObjectIDs.clear();
    mFallTunnelObjectIDs.clear();
    mFallBoundarySensitiveObjectIDs.clear();
}

// The marks go together with the pieces because Fill hands out the same ids again, and a new piece
// would otherwise inherit an old mark.
void BoardMechanic::AnnihilateAllObjects() {
    if (mMesh != nullptr) {
        mMesh->AnnihilateAllObjects();
    }
    Clear();
}

bool BoardMechanic::isFallBoundary(int32_t vertexID, int32_t direction) const {
    if (mMesh == nullptr || !mMesh->validVertexID(vertexID) || !ValidDirection(direction)) {
        return false;
    }
    return mMesh->getVertexInDirection(vertexID, direction) == NONE;
}

std::set<int32_t> BoardMechanic::GetBoundaryVertexIDs(int32_t direction) const {
    std::set<int32_t> result;
    if (mMesh == nullptr || !ValidDirection(direction)) {
        return result;
    }
    for (int32_t v : mFallBoundaryVertexIDs[static_cast<size_t>(direction)]) {
        if (mMesh->validVertexID(v)) {
            result.insert(v);
        }
    }
    return result;
}

std::set<int32_t> BoardMechanic::GetObjectIDsAtFallBoundary(int32_t direction) const {
    std::set<int32_t> result;
    if (mMesh == nullptr || !ValidDirection(direction)) {
        return result;
    }
    for (int32_t v : mFallBoundaryVertexIDs[static_cast<size_t>(direction)]) {
        if (mMesh->validVertexID(v)) {
            // An empty edge cell contributes NONE to the set, so callers have to expect that value
            // among the ids.
            result.insert(mMesh->matchingVertices[static_cast<size_t>(v)].objectID);
        }
    }
    return result;
}

// Looks only at where the piece stands, not at its marks, so it also finds pieces that did not
// move in the last fall.
bool BoardMechanic::IsUncagedObjectOnBoundary(int32_t object_id, int32_t direction) const {
    if (mMesh == nullptr || !mMesh->validObjectID(object_id)) {
        return false;
    }
    return isFallBoundary(mMesh->matchingObjects[static_cast<size_t>(object_id)].vertexID,
                          direction);
}

// Starts with every bit set and clears the cells of placed pieces marked as swap disabled: a
// marked piece on vertex 5 clears bit 5. Bits of empty cells and those beyond the board stay set.
uint64_t BoardMechanic::SwappableBits() const {
    uint64_t bits = ~uint64_t{0};
    if (mMesh == nullptr) {
        return bits;
    }
    for (int32_t object : mSwapDisabledObjectIDs) {
        if (mMesh->isPlaced(object)) {
            const int32_t vertex = mMesh->matchingObjects[static_cast<size_t>(object)].vertexID;
            bits &= ~(uint64_t{1} << (static_cast<uint32_t>(vertex) & 63u));
        }
    }
    return bits;
}

BoardMechanic::SwapResult BoardMechanic::Swap(int32_t vertexID, int32_t direction) const {
    SwapResult result;
    Swap(vertexID, direction, result);
    return result;
}

// The primary piece starts on vertexID, but primaryVertexID is the cell it moves to. For a swap
// between 9 and its neighbour 10, the moves are 9 to 10, then 10 to 9. A refused swap leaves the
// moves empty.
void BoardMechanic::Swap(int32_t vertexID, int32_t direction, SwapResult& result) const {
    result.Clear();
    if (Preview(vertexID, direction, result)) {
        result.moves.reserve(2);
        result.moves.push_back(Move{result.primaryObjectID, vertexID, result.primaryVertexID});
        result.moves.push_back(Move{result.secondaryObjectID, result.primaryVertexID, vertexID});
    }
}

// Evaluates a swap without touching the mesh or listing moves. Fields are filled in as they become
// known, so a false return still tells which pieces were involved. Match and blob counts are
// written only on success, so the caller must pass a cleared or new result.
bool BoardMechanic::Preview(int32_t vertexID, int32_t direction, SwapResult& result) const {
    result.secondaryVertexID = vertexID;
    result.primaryVertexID = NONE;
    result.primaryToSecondaryDirection = NONE;
    result.secondaryToPrimaryDirection = direction;
    result.primaryObjectID = NONE;
    result.secondaryObjectID = NONE;
    if (mMesh == nullptr || !mMesh->validVertexID(vertexID)) {
        return false;
    }
    const int32_t a = mMesh->matchingVertices[static_cast<size_t>(vertexID)].objectID;
    result.primaryObjectID = a;
    if (!ValidDirection(direction)) {
        return false;
    }
    const int32_t back = MatchingMesh::OPPOSITE[static_cast<size_t>(direction)];
    result.primaryToSecondaryDirection = back;
    const int32_t n = mMesh->getVertexInDirection(vertexID, direction);
    result.primaryVertexID = n;
    if (n == NONE) {
        return false;
    }
    const auto& neighbour = mMesh->matchingVertices[static_cast<size_t>(n)];
    const int32_t b = neighbour.objectID;
    result.secondaryObjectID = b;
    // A nonzero count from the neighbour back towards this cell means the two pieces already
    // match, so exchanging them would change nothing.
    if (!mMesh->validObjectID(a) || !mMesh->validObjectID(b) ||
        neighbour.matchCount[static_cast<size_t>(back)] != 0 || IsSwapDisabled(a) ||
        IsSwapDisabled(b)) {
        return false;
    }
    // Each preview must not count the piece's own old cell, which it is about to leave.
    result.primaryMatchCount = mMesh->PreviewMatchCountForObjectPlacement(n, a);
    result.primaryMatchCount[static_cast<size_t>(back)] = 0;
    result.secondaryMatchCount = mMesh->PreviewMatchCountForObjectPlacement(vertexID, b);
    result.secondaryMatchCount[static_cast<size_t>(direction)] = 0;
    result.primaryBlobCount = mMesh->GetBlobCount(result.primaryMatchCount);
    result.secondaryBlobCount = mMesh->GetBlobCount(result.secondaryMatchCount);
    result.blobCount = result.primaryBlobCount + result.secondaryBlobCount;
    return true;
}

// The result is indexed by direction. It uses Preview instead of Swap, so the moves stay empty in
// all four entries.
std::array<BoardMechanic::SwapResult, MatchingMesh::DIRECTIONS>
BoardMechanic::AllSwaps(int32_t vertexID) const {
    std::array<SwapResult, MatchingMesh::DIRECTIONS> swaps;
    for (const int32_t direction :
         {MatchingMesh::LEFT, MatchingMesh::RIGHT, MatchingMesh::UP, MatchingMesh::DOWN}) {
        Preview(vertexID, direction, swaps[static_cast<size_t>(direction)]);
    }
    return swaps;
}

BoardMechanic::RemoveResult BoardMechanic::RemoveBlobs(int32_t vertexID) {
    RemoveResult result;
    RemoveBlobs(vertexID, result);
    return result;
}

void BoardMechanic::RemoveBlobs(int32_t vertexID, RemoveResult& result) {
    result.Clear();
    if (mMesh == nullptr || !mMesh->validVertexID(vertexID)) {
        return;
    }
    ReserveBoardRoom(result.moves, static_cast<size_t>(mMesh->BlobPieceCount(vertexID)),
                     static_cast<size_t>(mMesh->vertexCount));
    mMesh->RemoveBlobs(vertexID, result.moves);
    // The neighbours are looked up after the pieces have left the mesh, so the removed pieces do
    // not report each other.
    if (!result.moves.empty()) {
        result.adjacentRemovalActivatedObjectIDs =
            UpdateForAdjacentRemovalSensitiveObjects(result.moves);
    }
}

BoardMechanic::RemoveResult BoardMechanic::RemoveBlobs(const std::vector<Move>& moves) {
    RemoveResult result;
    RemoveBlobs(moves, result);
    return result;
}

void BoardMechanic::RemoveBlobs(const std::vector<Move>& moves, RemoveResult& result) {
    result.Clear();
    if (mMesh == nullptr) {
        return;
    }
    // Counts only shrink as pieces leave, so the counts taken now bound the whole list.
    size_t room = 0;
    for (const Move& move : moves) {
        room += static_cast<size_t>(mMesh->BlobPieceCount(move.endVertexID));
    }
    ReserveBoardRoom(result.moves, room, static_cast<size_t>(mMesh->vertexCount));
    for (const Move& move : moves) {
        if (!mMesh->validVertexID(move.endVertexID)) {
            continue;
        }
        // Each vertex's removals join the list in turn; the marked neighbours are looked up
        // right after that vertex's pieces left, as a removal at that vertex alone would.
        const size_t first = result.moves.size();
        mMesh->RemoveBlobs(move.endVertexID, result.moves);
        // Only the moves added for this vertex are passed on: if the first vertex removed 3 pieces
        // and the second 4, the second round gets entries 3 to 6. Without marked pieces the copy
        // is skipped.
        if (result.moves.size() > first && !mSwapAdjacentRemovalSensitiveObjectIDs.empty()) {
            const std::vector<Move> added(result.moves.begin() + static_cast<std::ptrdiff_t>(first),
                                          result.moves.end());
            result.adjacentRemovalActivatedObjectIDs.merge(
                UpdateForAdjacentRemovalSensitiveObjects(added));
        }
    }
}

// Reports marked pieces next to the start cells of the moves, each id once even if several
// neighbours left. The marks themselves stay until the piece is uncaged.
ObjectIDSet
BoardMechanic::UpdateForAdjacentRemovalSensitiveObjects(const std::vector<Move>& moves) const {
    ObjectIDSet result;
    if (mMesh == nullptr || mSwapAdjacentRemovalSensitiveObjectIDs.empty()) {
        return result;
    }
    for (const Move& move : moves) {
        if (!mMesh->validVertexID(move.startVertexID)) {
            continue;
        }
        for (int32_t d = 0; d < MatchingMesh::DIRECTIONS; ++d) {
            const int32_t neighbour = mMesh->getObjectInDirection(move.startVertexID, d);
            if (IsAdjacentRemovalSensitive(neighbour)) {
                result.insert(neighbour);
            }
        }
    }
    return result;
}

BoardMechanic::FallResult BoardMechanic::Fall(int32_t direction) const {
    FallResult result;
    Fall(direction, result);
    return result;
}

// Computes the fall without moving anything. Each line is walked from its edge against the fall
// direction, so the pieces nearest the edge get their targets first.
void BoardMechanic::Fall(int32_t direction, FallResult& result) const {
    result.Clear();
    if (mMesh == nullptr || !ValidDirection(direction)) {
        return;
    }
    const int32_t against = MatchingMesh::OPPOSITE[static_cast<size_t>(direction)];
    // Each list grows at most to the board's size: take that room once, when first needed.
    const auto cells = static_cast<size_t>(mMesh->vertexCount);
    auto append = [cells](auto& list, auto value) {
        if (list.capacity() == 0) {
            list.reserve(cells);
        }
        list.push_back(value);
    };
    // The free cells of one column form a queue in the order they were visited: a falling piece
    // takes the lowest (the front), and the cell it leaves joins the back. What is left when the
    // column is done are the cells free at its top.
    std::array<int32_t, MatchingMesh::MAX_VERTICES> free{};
    const MatchingMesh::MatchingVertex* vertices = mMesh->matchingVertices.data();
    const auto step = static_cast<size_t>(against);
    const auto& bottoms = mFallBoundaryVertexIDs[static_cast<size_t>(direction)];
    const auto& lines = mFallLineMasks[static_cast<size_t>(direction)];
    const uint64_t occupied = mMesh->Pattern().PlacedBits();
    for (size_t line = 0; line < bottoms.size(); ++line) {
        // A full line has nothing to fall into.
        if (line < lines.size() && (occupied & lines[line]) == lines[line]) {
            continue;
        }
        // Pieces between the edge and the first gap have nothing to fall into, so the walk starts
        // at that gap.
        int32_t g = bottoms[line];
        while (g != NONE && vertices[static_cast<size_t>(g)].objectID != NONE) {
            g = vertices[static_cast<size_t>(g)].adjacentID[step];
        }
        size_t head = 0;
        size_t tail = 0;
        // Take cells 0 to 4 counted from the edge, holding A, nothing, B, a tunnel piece and C.
        // Cell 1 joins the queue, B moves from 2 to 1, the tunnel piece stays, and C passes it
        // from 4 to 2. Cell 4 is left as the final empty cell.
        for (int32_t v = g; v != NONE && tail < free.size();
             v = vertices[static_cast<size_t>(v)].adjacentID[step]) {
            const int32_t object = vertices[static_cast<size_t>(v)].objectID;
            if (object == NONE) {
                free[tail++] = v;
                append(result.initialEmptyVertexIDs, v);
            } else if (IsFallTunnel(object)) {
                result.tunnelVertexIDs.push_back(v);
            } else {
                // The queue cannot be empty here: the walk began at a free cell, and each move
                // takes one cell out and puts one back.
                const int32_t target = free[head++];
                free[tail++] = v;
                append(result.moves, Move{object, v, target});
                // Only a piece that moves onto the edge is reported; one already resting there is
                // not.
                if (IsFallBoundarySensitive(object) && isFallBoundary(target, direction)) {
                    result.sensitiveObjectIDsAtBoundary.insert(object);
                }
            }
        }
        for (size_t i = head; i < tail; ++i) {
            append(result.finalEmptyVertexIDs, free[i]);
        }
    }
}

BoardMechanic::FillResult BoardMechanic::Fill(std::span<const GridType> acceptableTypes,
                                              bool allowBlobs) {
    FillResult result;
    Fill(acceptableTypes, allowBlobs, result);
    return result;
}

// Sets the types of the chosen pieces on the mesh at once but does not place them, so the cells
// stay vacant until the caller applies the moves.
void BoardMechanic::Fill(std::span<const GridType> acceptableTypes, bool allowBlobs,
                         FillResult& result) {
    result.Clear();
    if (mMesh == nullptr) {
        return;
    }
    if (acceptableTypes.empty()) {
        mLog.Log("Fill without acceptable types: nothing filled.");
        return;
    }
    const uint64_t vacant = mMesh->VacantBits();
    ReserveBoardRoom(result.moves, static_cast<size_t>(std::popcount(vacant)),
                     static_cast<size_t>(mMesh->vertexCount));
    const auto assignment =
        mMesh->mPattern.GetRandomPreBlobForcingAssignment(acceptableTypes, allowBlobs);
    // Vacant vertices in ascending order take the unused ids from the highest down.
    int32_t below = mMesh->objectCount;
    for (uint64_t cells = vacant; cells != 0; cells &= cells - 1) {
        const int32_t v = std::countr_zero(cells);
        // The chosen pieces are not placed yet, so the falling bound is what keeps an id from
        // being used twice. With vacant cells 2 and 5 and unused ids 40 and 63, cell 2 gets 63 and
        // cell 5 gets 40.
        const int32_t object = mMesh->HighestUnusedObjectIDBelow(below);
        if (object == NONE) {
            mLog.Log("Fill ran out of unplaced objects.");
            break;
        }
        below = object;
        mMesh->SetObjectType(object, assignment[static_cast<size_t>(v)]);
        result.moves.push_back(Move{object, NONE, v});
    }
}

// Empties the mesh straight away and passes false for allowBlobs. The board stays empty until the
// caller applies the returned moves.
BoardMechanic::FillResult BoardMechanic::Shuffle(std::span<const GridType> acceptableTypes) {
    AnnihilateAllObjects();
    return Fill(acceptableTypes, false);
}
