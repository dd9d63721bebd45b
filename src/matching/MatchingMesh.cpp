/*
 * Links a pool of pieces to a grid of vertices and keeps several views of that state in step:
 * occupancy counters, the set of unplaced ids, the pattern bit boards, the snapshot cells and the
 * run lengths per direction. Inserting links a piece first and counts its runs afterwards;
 * removing takes it out of its neighbours' counts first and unlinks it afterwards. Multi-piece
 * moves and line removals are built from these same steps. SetSize has to precede
 * InitializeVertices, and SetObjectCount has to precede InitializeObjects, since each initializer
 * fills as many entries as the size call set.
 */
#include "matching/MatchingMesh.h"

#include <algorithm>
#include <bit>

#include "engine/Random.h"

// The recognizer is constructed while members declared after it, such as mLog and mBoard, do not
// exist yet, so its constructor must not use them through the mesh reference.
MatchingMesh::MatchingMesh() : mPattern(*this) {}

// ---- Set-up ----

void MatchingMesh::SetSize(int32_t _rows, int32_t _columns) {
    // The product is formed in 64 bits: 65536 x 65536 would overflow 32 bits and could slip past
    // the limit. A refused size leaves the previous grid as it was.
    if (_rows < 0 || _columns < 0 || static_cast<int64_t>(_rows) * _columns > MAX_VERTICES) {
        Logger::Log("SetSize refused: " + std::to_string(_rows) + " x " + std::to_string(_columns),
                    "MatchingMesh");
        return;
    }
    rowCount = _rows;
    columnCount = _columns;
    vertexCount = _rows * _columns;
    // Every valid id must index the array even before InitializeVertices rebuilds it.
    size_t before = matchingVertices.size();
    // Added entries have NONE as all four neighbours until InitializeVertices computes the links.
    matchingVertices.resize(static_cast<size_t>(vertexCount));
    for (size_t id = before; id < matchingVertices.size(); ++id) {
        matchingVertices[id].id = static_cast<int32_t>(id);
    }
    RebuildBoard();
}

// Empties every vertex and derives its neighbours from its row and column. Ids run row by row and
// UP is the next higher row, so with 8 columns id 10 (row 1, column 2) gets LEFT 9, RIGHT 11, UP
// 18 and DOWN 2. At an edge toVertexID yields NONE, which is what the run walks stop on.
void MatchingMesh::InitializeVertices() {
    matchingVertices.assign(static_cast<size_t>(vertexCount), MatchingVertex{});
    for (int32_t id = 0; id < vertexCount; ++id) {
        MatchingVertex& vertex = matchingVertices[id];
        vertex.id = id;
        vertex.adjacentID = CLEAR_ADJACENT_ID;
        vertex.matchCount = CLEAR_MATCH_COUNT;
        vertex.objectID = NONE;
        int32_t row = toRow(id);
        int32_t column = toColumn(id);
        vertex.adjacentID[LEFT] = toVertexID(row, column - 1);
        vertex.adjacentID[RIGHT] = toVertexID(row, column + 1);
        vertex.adjacentID[UP] = toVertexID(row + 1, column);
        vertex.adjacentID[DOWN] = toVertexID(row - 1, column);
        if (LogOn()) {
            mLog.Log("id=" + std::to_string(id) +
                     " leftID=" + std::to_string(vertex.adjacentID[LEFT]));
        }
    }
    vertexCountOccupied = 0;
    vertexCountUnoccupied = vertexCount;
    RebuildBoard();
}

void MatchingMesh::SetObjectCount(int32_t numberOfObjects) {
    objectCount = std::max(numberOfObjects, 0);
    // As for vertices: valid ids index the pool even before InitializeObjects.
    size_t before = matchingObjects.size();
    matchingObjects.resize(static_cast<size_t>(objectCount));
    // Rounds up to whole 64-bit words: 64 objects need one word, 65 need two.
    mUnplacedBits.resize(static_cast<size_t>((objectCount + 63) / 64), 0);
    for (size_t id = before; id < matchingObjects.size(); ++id) {
        matchingObjects[id].id = static_cast<int32_t>(id);
        MarkUnplaced(static_cast<int32_t>(id), true);
    }
    RebuildBoard();
}

// Resets the object side only: each object loses its type and its vertex, while vertices keep
// whatever object ids they hold until InitializeVertices clears them. Types have to be assigned
// again afterwards.
void MatchingMesh::InitializeObjects() {
    matchingObjects.assign(static_cast<size_t>(objectCount), MatchingObject{});
    mUnplacedBits.assign(static_cast<size_t>((objectCount + 63) / 64), 0);
    for (int32_t id = 0; id < objectCount; ++id) {
        matchingObjects[id] = MatchingObject{id, NONE, NONE};
        MarkUnplaced(id, true);
    }
    objectCountPlaced = 0;
    objectCountUnplaced = objectCount;
    RebuildBoard();
}

void MatchingMesh::SetObjectType(int32_t objectID, int32_t type) {
    // The bit boards hold types 0 to 8 (and NONE); anything else would throw once placed.
    if (!MatchingPatternRecognition::IsBitType(type)) {
        Logger::Log("SetObjectType refused: objectID=" + std::to_string(objectID) +
                        " type=" + std::to_string(type),
                    "MatchingMesh");
        return;
    }
    if (!validObjectID(objectID)) {
        return;
    }
    matchingObjects[objectID].type = type;
    const int32_t vertexID = matchingObjects[objectID].vertexID;
    // With mutual links the object stands on exactly this vertex, so one snapshot cell is enough.
    if (validVertexID(vertexID) && matchingVertices[vertexID].objectID == objectID) {
        WriteBoardCell(vertexID);
    } else if (vertexCountOccupied != objectCountPlaced) {
        // Links are not mutual (the objects were reset under a board): look for the object's
        // cells everywhere.
        for (int32_t v = 0; v < vertexCount; ++v) {
            if (matchingVertices[v].objectID == objectID) {
                WriteBoardCell(v);
            }
        }
    }
}

// Derives one snapshot cell from the vertex's current link. An empty vertex gets type 0, which is
// also a real type, so readers must tell empty cells by the object id NONE and not by the type.
void MatchingMesh::WriteBoardCell(int32_t vertexID) {
    const int32_t objectID = matchingVertices[vertexID].objectID;
    BoardData& cell = mBoard.Flat(static_cast<size_t>(vertexID));
    cell.type = static_cast<uint32_t>(validObjectID(objectID) ? matchingObjects[objectID].type : 0);
    cell.objectId = static_cast<uint32_t>(objectID);
}

// Recreates the snapshot at the current dimensions and then fills it from the links. Both the
// vertex array and the object pool must already have their final size, because WriteBoardCell
// indexes them.
void MatchingMesh::RebuildBoard() {
    mBoard = BoardDataArray::Complete(rowCount, columnCount, [](size_t vertexID) {
        return BoardData(0, static_cast<uint32_t>(vertexID), static_cast<uint32_t>(NONE));
    });
    for (int32_t v = 0; v < vertexCount; ++v) {
        WriteBoardCell(v);
    }
}

// ---- Queries ----

int32_t MatchingMesh::toRow(int32_t vertexID) const {
    // A valid id implies vertexCount > 0 and therefore columnCount > 0, so the validity test also
    // rules out a division by zero.
    return validVertexID(vertexID) ? vertexID / columnCount : NONE;
}

int32_t MatchingMesh::toColumn(int32_t vertexID) const {
    return validVertexID(vertexID) ? vertexID % columnCount : NONE;
}

int32_t MatchingMesh::getVertexInDirection(int32_t vertexID, int32_t direction) const {
    if (!validVertexID(vertexID) || direction < 0 || direction >= DIRECTIONS) {
        return NONE;
    }
    return matchingVertices[vertexID].adjacentID[direction];
}

int32_t MatchingMesh::getObjectInDirection(int32_t vertexID, int32_t direction) const {
    int32_t neighbour = getVertexInDirection(vertexID, direction);
    return validVertexID(neighbour) ? matchingVertices[neighbour].objectID : NONE;
}

int32_t MatchingMesh::getObjectType(int32_t objectID) const {
    return validObjectID(objectID) ? matchingObjects[objectID].type : NONE;
}

// Two valid objects that both still have type NONE count as a match, because only equality is
// tested.
bool MatchingMesh::Match(int32_t objectA, int32_t objectB) const {
    return validObjectID(objectA) && validObjectID(objectB) &&
           matchingObjects[objectA].type == matchingObjects[objectB].type;
}

// Compares stored links, not id distance: with 3 columns, ids 2 and 3 are consecutive but lie in
// different rows, so the result is NONE. Checking vertexB first keeps a NONE argument from
// matching the NONE link at an edge.
int32_t MatchingMesh::GetDirectionFromVertexAToB(int32_t vertexA, int32_t vertexB) const {
    if (!validVertexID(vertexA) || !validVertexID(vertexB)) {
        return NONE;
    }
    for (int32_t d = 0; d < DIRECTIONS; ++d) {
        if (matchingVertices[vertexA].adjacentID[d] == vertexB) {
            return d;
        }
    }
    return NONE;
}

bool MatchingMesh::CheckVerticesAreAdjacent(int32_t vertexA, int32_t vertexB) const {
    return GetDirectionFromVertexAToB(vertexA, vertexB) != NONE;
}

std::vector<int32_t> MatchingMesh::AllUnusedObjectIDs() const {
    std::vector<int32_t> ids;
    AllUnusedObjectIDs(ids);
    return ids;
}

// Scans the words downwards from the one holding bound - 1 and takes the highest set bit. For
// bound 70 the scan starts in word 1, where the mask (1 << 6) - 1 keeps ids 64 to 69; if none of
// these is free it goes on with word 0. A bound of zero or less skips the loop and gives NONE.
int32_t MatchingMesh::HighestUnusedObjectIDBelow(int32_t bound) const {
    bound = std::min(bound, objectCount);
    for (int32_t w = (bound - 1) / 64; bound > 0 && w >= 0; --w) {
        uint64_t bits = mUnplacedBits[static_cast<size_t>(w)];
        // When bound is a multiple of 64 the whole top word lies below it, so no mask is needed.
        if (w == (bound - 1) / 64 && bound % 64 != 0) {
            bits &= (uint64_t{1} << (bound % 64)) - 1;
        }
        if (bits != 0) {
            return w * 64 + 63 - std::countl_zero(bits);
        }
    }
    return NONE;
}

// Lists the ids in ascending order. The popcount pass sizes the list once, so the second pass can
// write by index.
void MatchingMesh::AllUnusedObjectIDs(std::vector<int32_t>& out) const {
    size_t count = 0;
    for (uint64_t word : mUnplacedBits) {
        count += static_cast<size_t>(std::popcount(word));
    }
    out.resize(count);
    size_t n = 0;
    for (size_t w = 0; w < mUnplacedBits.size(); ++w) {
        // Clearing the lowest set bit each round visits only unplaced ids: a word 0b10100 in word
        // 1 yields 66 and then 68.
        for (uint64_t bits = mUnplacedBits[w]; bits != 0; bits &= bits - 1) {
            out[n++] = static_cast<int32_t>(w * 64) + std::countr_zero(bits);
        }
    }
}

int32_t MatchingMesh::GetPreBlobCount() {
    // NONE marks the cache as stale. InsertObjectAtVertex, RemoveObjectAtVertex and ApplyMoves set
    // it whenever they may change the board, so repeated queries between changes cost one scan.
    if (preBlobCount == NONE) {
        preBlobCount = mPattern.GetPreBlobCount();
    }
    return preBlobCount;
}

// ---- Match counts ----

MatchingMesh::MatchCount MatchingMesh::PreviewMatchCountForObjectPlacement(int32_t vertexID,
                                                                           int32_t objectID) const {
    // Works out the runs the object would have at the vertex without changing the mesh. An invalid
    // vertex or object gives all zeros, which IsBlob reads as no line.
    MatchCount preview = CLEAR_MATCH_COUNT;
    if (!validVertexID(vertexID) || !validObjectID(objectID)) {
        return preview;
    }
    const MatchingVertex& vertex = matchingVertices[vertexID];
    const int32_t type = matchingObjects[objectID].type;
    for (int32_t d = 0; d < DIRECTIONS; ++d) {
        int32_t neighbour = vertex.adjacentID[d];
        if (neighbour == NONE) {
            continue;
        }
        // Vertices hold NONE or a valid object: the links are kept mutual.
        const MatchingVertex& next = matchingVertices[neighbour];
        if (next.objectID != NONE && matchingObjects[next.objectID].type == type) {
            // The neighbour's own run continuing the same way, plus the neighbour itself: to the
            // right of two equal pieces, the nearer one has LEFT 1, so the preview for LEFT is 2.
            preview[d] = next.matchCount[d] + 1;
        }
    }
    return preview;
}

bool MatchingMesh::IsBlob(const MatchCount& matchCount, int32_t orientation) {
    if (orientation < 0 || orientation >= ORIENTATIONS) {
        return false;
    }
    int32_t p = ORIENTATION_PRIMARY_DIRECTION[orientation];
    // The + 1 is the piece itself: one equal piece on each side gives 1 + 1 + 1 = 3, just enough
    // for a line.
    return matchCount[p] + matchCount[OPPOSITE[p]] + 1 >= MIN_BLOB_LENGTH;
}

void MatchingMesh::ClearMatchCount(int32_t vertexID) {
    if (validVertexID(vertexID)) {
        matchingVertices[vertexID].matchCount = CLEAR_MATCH_COUNT;
    }
}

void MatchingMesh::ClearAdjacentID(int32_t vertexID) {
    if (validVertexID(vertexID)) {
        matchingVertices[vertexID].adjacentID = CLEAR_ADJACENT_ID;
    }
}

void MatchingMesh::ClearMatchCountInDirection(int32_t vertexID, int32_t direction) {
    if (validVertexID(vertexID) && direction >= 0 && direction < DIRECTIONS) {
        matchingVertices[vertexID].matchCount[direction] = 0;
    }
}

// ---- Placement and removal ----

void MatchingMesh::PlaceObjectAtVertex(int32_t objectID, int32_t vertexID) {
    // Links the piece but leaves all match counts as they were; InsertObjectAtVertex is the
    // operation that also updates the runs.
    TryPlaceObjectAtVertex(objectID, vertexID);
}

bool MatchingMesh::TryPlaceObjectAtVertex(int32_t objectID, int32_t vertexID) {
    // Linking onto an occupied vertex or re-placing a placed object would leave a stale link.
    // A type the bit boards cannot hold would throw halfway through placing.
    if (!validObjectID(objectID) || !validVertexID(vertexID) || isOccupied(vertexID) ||
        isPlaced(objectID) ||
        !MatchingPatternRecognition::IsBitType(matchingObjects[objectID].type)) {
        Logger::Log("PlaceObjectAtVertex refused: objectID=" + std::to_string(objectID) +
                        " vertexID=" + std::to_string(vertexID),
                    "MatchingMesh");
        return false;
    }
    PlaceUnchecked(objectID, vertexID);
    return true;
}

// Records the new link in both directions, the counters, the unplaced set, the bit board and the
// snapshot cell. Match counts are left to CountAfterPlacing, which relies on the type and links
// written here.
void MatchingMesh::PlaceUnchecked(int32_t objectID, int32_t vertexID) {
    const int32_t type = matchingObjects[objectID].type;
    matchingVertices[vertexID].objectID = objectID;
    matchingObjects[objectID].vertexID = vertexID;
    ++vertexCountOccupied;
    --vertexCountUnoccupied;
    ++objectCountPlaced;
    --objectCountUnplaced;
    MarkUnplaced(objectID, false);
    mPattern.InsertBit(vertexID, type);
    BoardData& cell = mBoard.Flat(static_cast<size_t>(vertexID));
    cell.type = static_cast<uint32_t>(type);
    cell.objectId = static_cast<uint32_t>(objectID);
}

// A result of 0 means either that the piece was placed without forming a line or that placing was
// refused; only isPlaced tells the two apart.
int32_t MatchingMesh::InsertObjectAtVertex(int32_t objectID, int32_t vertexID) {
    preBlobCount = NONE;
    if (!TryPlaceObjectAtVertex(objectID, vertexID)) {
        return 0;
    }
    return CountAfterPlacing(objectID, vertexID);
}

// First fills the vertex's own runs from its neighbours, then passes them on to the pieces along
// those runs. The order matters because the walk takes both its number of steps and the amounts it
// adds from the counts just stored.
int32_t MatchingMesh::CountAfterPlacing(int32_t objectID, int32_t vertexID) {
    MatchingVertex* vertices = matchingVertices.data();
    const MatchingObject* objects = matchingObjects.data();
    MatchingVertex& vertex = vertices[vertexID];
    const int32_t type = objects[objectID].type;
    for (int32_t d = 0; d < DIRECTIONS; ++d) {
        const int32_t neighbour = vertex.adjacentID[d];
        int32_t run = 0;
        if (neighbour != NONE) {
            const MatchingVertex& next = vertices[neighbour];
            if (next.objectID != NONE && objects[next.objectID].type == type) {
                run = next.matchCount[d] + 1;
            }
        }
        vertex.matchCount[d] = run;
    }
    WalkAdjacentMatchCounts(vertexID, 1);
    return GetBlobCount(vertex.matchCount);
}

int32_t MatchingMesh::RemoveObjectAtVertex(int32_t vertexID) {
    preBlobCount = NONE;
    if (!isOccupied(vertexID)) {
        return NONE;
    }
    return RemoveUnchecked(vertexID);
}

int32_t MatchingMesh::RemoveUnchecked(int32_t vertexID) {
    int32_t objectID = matchingVertices[vertexID].objectID;
    // Has to run before unplacing, which clears the counts that tell the walk how far to go and
    // how much to subtract.
    WalkAdjacentMatchCounts(vertexID, -1);
    UnplaceUnchecked(vertexID);
    return objectID;
}

void MatchingMesh::UnplaceObjectAtVertex(int32_t vertexID) {
    if (isOccupied(vertexID)) {
        UnplaceUnchecked(vertexID);
    }
}

// Undoes PlaceUnchecked and zeroes the vertex's own runs, but does not lower the neighbours'
// counts. The object reference is taken before the link is cut, since vertex.objectID is what
// leads to it.
void MatchingMesh::UnplaceUnchecked(int32_t vertexID) {
    MatchingVertex& vertex = matchingVertices[vertexID];
    MatchingObject& object = matchingObjects[vertex.objectID];
    vertex.objectID = NONE;
    object.vertexID = NONE;
    vertex.matchCount = CLEAR_MATCH_COUNT;
    --vertexCountOccupied;
    ++vertexCountUnoccupied;
    --objectCountPlaced;
    ++objectCountUnplaced;
    MarkUnplaced(object.id, true);
    mPattern.RemoveBit(vertexID, object.type);
    BoardData& cell = mBoard.Flat(static_cast<size_t>(vertexID));
    cell.type = 0;
    cell.objectId = static_cast<uint32_t>(NONE);
}

// Returns the vertex the object stood on, not the object, and NONE when it was not placed.
int32_t MatchingMesh::RemoveObjectFromVertex(int32_t objectID) {
    if (!validObjectID(objectID)) {
        return NONE;
    }
    int32_t vertexID = matchingObjects[objectID].vertexID;
    if (validVertexID(vertexID)) {
        RemoveObjectAtVertex(vertexID);
    }
    return vertexID;
}

// Skips the neighbour walks: each occupied vertex zeroes its own counts when it is emptied, so no
// count that is out of date halfway through survives the loop.
void MatchingMesh::AnnihilateAllObjects() {
    preBlobCount = NONE;
    for (int32_t id = 0; id < vertexCount; ++id) {
        UnplaceObjectAtVertex(id);
    }
}

void MatchingMesh::AdjustAdjacentMatchCounts(int32_t vertexID, int32_t sign) {
    if (isOccupied(vertexID)) {
        WalkAdjacentMatchCounts(vertexID, sign);
    }
}

// Tells every piece in the runs around this vertex that the vertex joined (sign 1) or left (sign
// -1). Each of them gains or loses, in the direction facing the vertex, the vertex itself plus the
// run beyond it. Example: filling the gap in A A _ A gives the new piece LEFT 2 and RIGHT 1, so
// both pieces on its left gain 2 in RIGHT and the one on its right gains 3 in LEFT.
void MatchingMesh::WalkAdjacentMatchCounts(int32_t vertexID, int32_t sign) {
    MatchingVertex* vertices = matchingVertices.data();
    const MatchingVertex& vertex = vertices[vertexID];
    const MatchCount& count = vertex.matchCount;
    // Counts are not negative, so the OR is zero only when all four are.
    if ((count[LEFT] | count[RIGHT] | count[UP] | count[DOWN]) == 0) {
        return; // no equal neighbour: nothing to walk
    }
    for (int32_t d = 0; d < DIRECTIONS; ++d) {
        const int32_t back = OPPOSITE[d];
        const int32_t amount = sign * (count[back] + 1);
        // The walk only changes the vertices along the run, never this one.
        const int32_t steps = count[d];
        int32_t current = vertex.adjacentID[d];
        for (int32_t step = 0; step < steps && current != NONE; ++step) {
            vertices[current].matchCount[back] += amount;
            current = vertices[current].adjacentID[d];
        }
    }
}

void MatchingMesh::AddVertexToAdjacentMatchCounts(int32_t vertexID) {
    AdjustAdjacentMatchCounts(vertexID, 1);
}

void MatchingMesh::SubtractVertexFromAdjacentMatchCounts(int32_t vertexID) {
    AdjustAdjacentMatchCounts(vertexID, -1);
}

// ---- Moves ----

void MatchingMesh::LogInvalidMove(const Move& move) const {
    if (!LogOn()) {
        return;
    }
    bool valid = validObjectID(move.objectID);
    // An id outside the pool has no current vertex to show.
    std::string current = valid ? std::to_string(matchingObjects[move.objectID].vertexID) : "n/a";
    mLog.Log("Invalid Move: ObjectID=" + std::to_string(move.objectID) + " validObjectID=" +
             (valid ? "True" : "False") + "  matchingObjects[move.objectID].vertexID=" + current +
             "  move.startVertexID=" + std::to_string(move.startVertexID));
}

// Lets all accepted pieces leave before any arrives, so that a swap or a cycle of pieces does not
// find its targets still occupied. A move is accepted only if its start equals the object's
// current vertex; a start of NONE therefore fits an unplaced object. Rejected moves are returned,
// those failing at the start check ahead of those refused on arrival.
std::vector<MatchingMesh::Move> MatchingMesh::ApplyMoves(const std::vector<Move>& moves) {
    std::vector<Move> rejected;
    // The list is read through a plain pointer: the calls below cannot change it, but the
    // compiler would read its size and data again after each of them.
    const Move* list = moves.data();
    const size_t count = moves.size();
    // Accepted moves are marked in a fixed bit set, so applying needs no scratch list.
    uint64_t acceptedSmall = 0;
    std::vector<bool> acceptedLarge;
    const bool small = count <= 64;
    if (!small) {
        acceptedLarge.assign(count, false);
    }
    for (size_t n = 0; n < count; ++n) {
        const Move& move = list[n];
        bool accepted = validObjectID(move.objectID) &&
                        matchingObjects[move.objectID].vertexID == move.startVertexID;
        if (!accepted) {
            LogInvalidMove(move);
            rejected.push_back(move);
            continue;
        }
        if (validVertexID(move.startVertexID)) {
            // The object sits on its start, so the vertex is known to be occupied.
            preBlobCount = NONE;
            // The object is now unplaced, so a second move in the list with the same object and
            // start fails the check above.
            RemoveUnchecked(move.startVertexID);
        }
        if (small) {
            acceptedSmall |= uint64_t{1} << n;
        } else {
            acceptedLarge[n] = true;
        }
    }
    for (size_t n = 0; n < count; ++n) {
        if (small ? ((acceptedSmall >> n) & 1u) == 0 : !acceptedLarge[n]) {
            continue;
        }
        const Move& move = list[n];
        // An end of NONE takes the piece off the board; the first pass has already done that, and
        // the move does not count as rejected.
        if (!validVertexID(move.endVertexID)) {
            continue;
        }
        // Two pieces aimed at one cell, or one piece moved twice: the later move is refused and
        // the piece goes back where it came from if that cell is still free.
        if (isOccupied(move.endVertexID) || isPlaced(move.objectID) ||
            !MatchingPatternRecognition::IsBitType(matchingObjects[move.objectID].type)) {
            LogInvalidMove(move);
            rejected.push_back(move);
            if (isUnplaced(move.objectID) && isVacant(move.startVertexID)) {
                // The restored piece occupies its start again, so a later move in the list aimed
                // at that cell is refused in turn.
                InsertObjectAtVertex(move.objectID, move.startVertexID);
            }
            continue;
        }
        preBlobCount = NONE;
        PlaceUnchecked(move.objectID, move.endVertexID);
        CountAfterPlacing(move.objectID, move.endVertexID);
    }
    return rejected;
}

std::vector<MatchingMesh::Move> MatchingMesh::RemoveBlobs(int32_t vertexID) {
    std::vector<Move> moves;
    RemoveBlobs(vertexID, moves);
    return moves;
}

// Removes the lines through this vertex, the vertex's own piece last. It has to stay until both
// orientations are checked, because it is shared by a row and a column and its counts decide both.
// Removing the row only lowers its LEFT and RIGHT, so the test for the column still sees the full
// UP and DOWN.
void MatchingMesh::RemoveBlobsAt(int32_t vertexID, std::vector<Move>& out) {
    if (!isOccupied(vertexID)) {
        return;
    }
    bool anyBlob = false;
    for (int32_t o = 0; o < ORIENTATIONS; ++o) {
        if (LogOn()) {
            mLog.Log("vertexID: " + std::to_string(vertexID));
        }
        if (IsBlob(matchingVertices[vertexID].matchCount, o)) {
            anyBlob = true;
            RemoveMatchesInDirection(vertexID, ORIENTATION_PRIMARY_DIRECTION[o], out);
            RemoveMatchesInDirection(vertexID, ORIENTATION_SECONDARY_DIRECTION[o], out);
        }
    }
    if (anyBlob) {
        // This also corrects the runs of pieces that stay: with a row of three and a single equal
        // piece above, the row goes and the upper piece loses its DOWN count.
        int32_t objectID = RemoveObjectAtVertex(vertexID);
        out.push_back(Move{objectID, vertexID, NONE});
    }
}

std::vector<MatchingMesh::Move> MatchingMesh::RemoveMatchesInDirection(int32_t vertexID,
                                                                       int32_t direction) {
    std::vector<Move> moves;
    RemoveMatchesInDirection(vertexID, direction, moves);
    return moves;
}

// Appends one move per removed piece, nearest first, and leaves the piece at vertexID in place.
void MatchingMesh::RemoveMatchesInDirection(int32_t vertexID, int32_t direction,
                                            std::vector<Move>& out) {
    if (!validVertexID(vertexID) || direction < 0 || direction >= DIRECTIONS) {
        return;
    }
    // The count is read first: each removal lowers the counts along the run.
    int32_t count = matchingVertices[vertexID].matchCount[direction];
    int32_t current = matchingVertices[vertexID].adjacentID[direction];
    for (int32_t step = 0; step < count && current != NONE; ++step) {
        // Read before the removal, so the walk does not depend on what the removal does to the
        // current vertex.
        int32_t next = matchingVertices[current].adjacentID[direction];
        int32_t objectID = RemoveObjectAtVertex(current);
        out.push_back(Move{objectID, current, NONE});
        current = next;
    }
}

// Only builds the two moves and changes nothing; ApplyMoves carries them out. The list is empty
// unless both objects are on the board.
std::vector<MatchingMesh::Move> MatchingMesh::GetSoftSwap(int32_t objectID1,
                                                          int32_t objectID2) const {
    if (!isPlaced(objectID1) || !isPlaced(objectID2)) {
        return {};
    }
    int32_t vertex1 = matchingObjects[objectID1].vertexID;
    int32_t vertex2 = matchingObjects[objectID2].vertexID;
    return {Move{objectID1, vertex1, vertex2}, Move{objectID2, vertex2, vertex1}};
}

// ---- Snapshot and text ----

void MatchingMesh::GetBoard(int32_t& width, int32_t& height, BoardDataArray& type_layout) const {
    width = columnCount;
    height = rowCount;
    type_layout = mBoard;
}

std::string MatchingMesh::MatchCountToString(const MatchCount& matchCount) {
    std::string text;
    for (int32_t d = 0; d < DIRECTIONS; ++d) {
        if (d > 0) {
            text += '\t';
        }
        text.append(DIRECTION_NAME[d]).append(": ").append(std::to_string(matchCount[d]));
    }
    return text;
}

std::string MatchingMesh::MoveToString(const Move& move) {
    return "objectID: " + std::to_string(move.objectID) +
           "\tstartVertexID: " + std::to_string(move.startVertexID) +
           "\tendVertexID: " + std::to_string(move.endVertexID);
}

// Builds an independent mesh by replaying the set-up and inserting each piece, so run lengths,
// counters and bit boards are recomputed, not copied. Types have to be set before the inserts,
// which compare them to count runs.
std::unique_ptr<MatchingMesh> MatchingMesh::copy() const {
    auto mesh = std::make_unique<MatchingMesh>();
    mesh->SetSize(rowCount, columnCount);
    mesh->InitializeVertices();
    mesh->SetObjectCount(objectCount);
    mesh->InitializeObjects();
    for (const MatchingObject& object : matchingObjects) {
        mesh->SetObjectType(object.id, object.type);
    }
    for (const MatchingVertex& vertex : matchingVertices) {
        if (validObjectID(vertex.objectID)) {
            mesh->InsertObjectAtVertex(vertex.objectID, vertex.id);
        }
    }
    return mesh;
}

// ---- Random choice ----

int32_t MatchingMesh::RandomObjectID() const {
    return engine::Random::Range(0, objectCount);
}

// Draws from the whole pool until an unplaced object turns up, so it takes longer the fewer are
// left. The loop depends on objectCountUnplaced being right: with none left it would not end.
int32_t MatchingMesh::RandomUnplacedObjectID() const {
    if (objectCountUnplaced <= 0) {
        Logger::Log("ERROR! No unplaced objects available.", "MatchingMesh");
        return NONE;
    }
    while (true) {
        int32_t objectID = RandomObjectID();
        if (isUnplaced(objectID)) {
            return objectID;
        }
    }
}

int32_t MatchingMesh::RandomPlacedObjectID() const {
    if (objectCountPlaced <= 0) {
        Logger::Log("ERROR! No placed objects available.", "MatchingMesh");
        return NONE;
    }
    while (true) {
        int32_t objectID = RandomObjectID();
        if (isPlaced(objectID)) {
            return objectID;
        }
    }
}

// Draws from the whole pool, not from the list, so a short list over a large pool takes many
// draws. Only the first entry with the chosen id is erased; a duplicate stays in the list.
int32_t MatchingMesh::RandomUnplacedObjectIDFromList(std::vector<int32_t>& object_list) const {
    if (object_list.empty()) {
        Logger::Log("ERROR! No unplaced objects available in the list.", "MatchingMesh");
        return NONE;
    }
    // Without an unplaced id in the list the draw below would never end.
    bool any = std::any_of(object_list.begin(), object_list.end(),
                           [this](int32_t id) { return isUnplaced(id); });
    if (!any) {
        Logger::Log("ERROR! No unplaced objects available in the list.", "MatchingMesh");
        return NONE;
    }
    while (true) {
        int32_t objectID = RandomObjectID();
        auto found = std::find(object_list.begin(), object_list.end(), objectID);
        if (found != object_list.end() && isUnplaced(objectID)) {
            object_list.erase(found);
            return objectID;
        }
    }
}

int32_t MatchingMesh::FirstVertexInBlob() const {
    uint64_t cells = mPattern.BlobVertices();
    // Bit positions are vertex ids, so the number of trailing zeros is the lowest id: cells
    // 0b111000 gives vertex 3. Zero is handled apart because countr_zero would return 64, which is
    // no vertex.
    return cells == 0 ? NONE : std::countr_zero(cells);
}

bool MatchingMesh::AnySwapPossible(uint64_t swappable) const {
    return mPattern.AnySwapPossible(swappable);
}

uint64_t MatchingMesh::OccupiedBits() const {
    return mPattern.OccupiedBits();
}
