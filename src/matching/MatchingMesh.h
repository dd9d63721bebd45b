#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board/BoardData.h"
#include "core/Logger.h"
#include "matching/MatchingPatternRecognition.h"

/// The board's logical model: a grid of vertices with their four neighbours and a fixed pool of
/// objects (pieces) placed on them. Every occupied vertex keeps, per direction, the length of the
/// run of same-type pieces next to it, so "is this piece in a line of three" is a lookup that every
/// placement and removal keeps current. The fields are public for reading; change them only through
/// the operations, which keep links, counters, match counts and bit boards consistent.
class MatchingMesh {
public:
    static constexpr int32_t NONE = -1;

    static constexpr int32_t DIRECTIONS = 4;
    static constexpr int32_t LEFT = 0;
    static constexpr int32_t RIGHT = 1;
    static constexpr int32_t UP = 2;
    static constexpr int32_t DOWN = 3;

    using AdjacentIDs = std::array<int32_t, DIRECTIONS>;
    using MatchCount = std::array<int32_t, DIRECTIONS>;

    static constexpr std::array<int32_t, DIRECTIONS> OPPOSITE = {RIGHT, LEFT, DOWN, UP};
    static constexpr std::array<std::string_view, DIRECTIONS> DIRECTION_NAME = {"LEFT", "RIGHT",
                                                                                "UP", "DOWN"};
    static constexpr AdjacentIDs CLEAR_ADJACENT_ID = {NONE, NONE, NONE, NONE};
    static constexpr MatchCount CLEAR_MATCH_COUNT = {0, 0, 0, 0};

    static constexpr int32_t ORIENTATIONS = 2;
    static constexpr int32_t HORIZONTAL = 0;
    static constexpr int32_t VERTICAL = 1;
    static constexpr std::array<int32_t, ORIENTATIONS> ORIENTATION_PRIMARY_DIRECTION = {LEFT, DOWN};
    static constexpr std::array<int32_t, ORIENTATIONS> ORIENTATION_SECONDARY_DIRECTION = {RIGHT,
                                                                                          UP};
    static constexpr std::array<std::array<int32_t, 2>, ORIENTATIONS> ORIENTATION_DIRECTION = {
        {{LEFT, RIGHT}, {DOWN, UP}}};

    static constexpr int32_t MIN_BLOB_LENGTH = 3;

    /// Bit boards are 64-bit, so a mesh holds at most 64 vertices.
    static constexpr int32_t MAX_VERTICES = MatchingPatternRecognition::MAX_VERTICES;

    struct MatchingVertex {
        int32_t id = NONE;
        AdjacentIDs adjacentID = CLEAR_ADJACENT_ID;
        int32_t objectID = NONE;
        MatchCount matchCount = CLEAR_MATCH_COUNT;
    };

    struct MatchingObject {
        int32_t id = NONE;
        /// A GridType value, or NONE.
        int32_t type = NONE;
        int32_t vertexID = NONE;
    };

    /// One object going from a vertex to another; a start of NONE enters the board, an end of
    /// NONE leaves it.
    struct Move {
        int32_t objectID = NONE;
        int32_t startVertexID = NONE;
        int32_t endVertexID = NONE;
        bool operator==(const Move&) const = default;
    };

    MatchingMesh();
    MatchingMesh(const MatchingMesh&) = delete;
    MatchingMesh& operator=(const MatchingMesh&) = delete;

    // Set-up
    /// Refuses (and logs) sizes that are negative or exceed MAX_VERTICES.
    void SetSize(int32_t _rows, int32_t _columns);
    void InitializeVertices();
    void SetObjectCount(int32_t numberOfObjects);
    void InitializeObjects();
    /// Retypes an object. A placed object keeps its counts and bits: remove it, retype, insert.
    void SetObjectType(int32_t objectID, int32_t type);

    // Queries
    int32_t toVertexID(int32_t row, int32_t column) const {
        return validRow(row) && validColumn(column) ? column + row * columnCount : NONE;
    }
    int32_t toRow(int32_t vertexID) const;
    int32_t toColumn(int32_t vertexID) const;
    bool validRow(int32_t row) const { return row >= 0 && row < rowCount; }
    bool validColumn(int32_t column) const { return column >= 0 && column < columnCount; }
    bool validVertexID(int32_t vertexID) const { return vertexID >= 0 && vertexID < vertexCount; }
    bool validObjectID(int32_t objectID) const { return objectID >= 0 && objectID < objectCount; }
    bool isPlaced(int32_t objectID) const {
        return validObjectID(objectID) && validVertexID(matchingObjects[objectID].vertexID);
    }
    bool isUnplaced(int32_t objectID) const {
        return validObjectID(objectID) && !validVertexID(matchingObjects[objectID].vertexID);
    }
    bool isOccupied(int32_t vertexID) const {
        return validVertexID(vertexID) && validObjectID(matchingVertices[vertexID].objectID);
    }
    bool isVacant(int32_t vertexID) const {
        return validVertexID(vertexID) && !validObjectID(matchingVertices[vertexID].objectID);
    }
    /// The object on the neighbour in that direction; NONE without a neighbour or object.
    int32_t getObjectInDirection(int32_t vertexID, int32_t direction) const;
    /// The neighbouring vertex in that direction; NONE at the edge or for invalid arguments.
    int32_t getVertexInDirection(int32_t vertexID, int32_t direction) const;
    /// The type of an object, NONE for an invalid id.
    int32_t getObjectType(int32_t objectID) const;
    bool Match(int32_t objectA, int32_t objectB) const;
    int32_t GetDirectionFromVertexAToB(int32_t vertexA, int32_t vertexB) const;
    bool CheckVerticesAreAdjacent(int32_t vertexA, int32_t vertexB) const;
    std::vector<int32_t> AllUnusedObjectIDs() const;
    /// The same ids written into a list the caller keeps, so a hot path need not allocate.
    void AllUnusedObjectIDs(std::vector<int32_t>& out) const;
    /// The highest unused object id below bound, NONE when there is none: the ids of
    /// AllUnusedObjectIDs from the back, without building the list.
    int32_t HighestUnusedObjectIDBelow(int32_t bound) const;
    int32_t GetPreBlobCount();

    // Match counts
    MatchCount PreviewMatchCountForObjectPlacement(int32_t vertexID, int32_t objectID) const;
    static bool IsBlob(const MatchCount& matchCount, int32_t orientation);
    int32_t GetBlobCount(const MatchCount& matchCount) const {
        return (matchCount[LEFT] + matchCount[RIGHT] + 1 >= MIN_BLOB_LENGTH ? 1 : 0) +
               (matchCount[DOWN] + matchCount[UP] + 1 >= MIN_BLOB_LENGTH ? 1 : 0);
    }
    void ClearMatchCount(int32_t vertexID);
    void ClearAdjacentID(int32_t vertexID);
    void ClearMatchCountInDirection(int32_t vertexID, int32_t direction);
    void CopyMatchCount(const MatchCount& from, MatchCount& to) const { to = from; }
    void CopyAdjacentID(const AdjacentIDs& from, AdjacentIDs& to) const { to = from; }

    // Placement and removal
    void PlaceObjectAtVertex(int32_t objectID, int32_t vertexID);
    /// Places the object with its match counts; returns the vertex's blob count (0, 1 or 2).
    int32_t InsertObjectAtVertex(int32_t objectID, int32_t vertexID);
    /// Returns the object that was there, NONE for an empty or invalid vertex.
    int32_t RemoveObjectAtVertex(int32_t vertexID);
    void UnplaceObjectAtVertex(int32_t vertexID);
    int32_t RemoveObjectFromVertex(int32_t objectID);
    void AnnihilateAllObjects();
    void AddVertexToAdjacentMatchCounts(int32_t vertexID);
    void SubtractVertexFromAdjacentMatchCounts(int32_t vertexID);

    // Moves
    /// Applies the moves in two passes (all leave, then all arrive) and returns the rejected ones.
    std::vector<Move> ApplyMoves(const std::vector<Move>& moves);
    std::vector<Move> RemoveBlobs(int32_t vertexID);
    /// Appends the removal moves to out instead of returning a new list.
    void RemoveBlobs(int32_t vertexID, std::vector<Move>& out) {
        // Most vertices are in no line: answer those from the counts without a call.
        if (!LogOn() && BlobPieceCount(vertexID) == 0) {
            return;
        }
        RemoveBlobsAt(vertexID, out);
    }
    /// How many pieces RemoveBlobs at the vertex would take off the board; 0 when it is in no
    /// line.
    int32_t BlobPieceCount(int32_t vertexID) const {
        if (!isOccupied(vertexID)) {
            return 0;
        }
        const MatchCount& count = matchingVertices[vertexID].matchCount;
        const int32_t across = count[LEFT] + count[RIGHT];
        const int32_t along = count[UP] + count[DOWN];
        const int32_t others = (across + 1 >= MIN_BLOB_LENGTH ? across : 0) +
                               (along + 1 >= MIN_BLOB_LENGTH ? along : 0);
        return others == 0 ? 0 : others + 1;
    }
    std::vector<Move> RemoveMatchesInDirection(int32_t vertexID, int32_t direction);
    void RemoveMatchesInDirection(int32_t vertexID, int32_t direction, std::vector<Move>& out);
    std::vector<Move> GetSoftSwap(int32_t objectID1, int32_t objectID2) const;

    // Snapshot and text
    void GetBoard(int32_t& width, int32_t& height, BoardDataArray& type_layout) const;
    /// The records GetBoard copies out, to copy straight into a snapshot.
    const BoardDataArray& Board() const { return mBoard; }
    static std::string MatchCountToString(const MatchCount& matchCount);
    static std::string MoveToString(const Move& move);
    std::unique_ptr<MatchingMesh> copy() const;

    // Random choice, all through the engine's global generator
    int32_t RandomObjectID() const;
    int32_t RandomUnplacedObjectID() const;
    int32_t RandomPlacedObjectID() const;
    /// Draws until it hits an unplaced id of the list, removes it from the list and returns it.
    int32_t RandomUnplacedObjectIDFromList(std::vector<int32_t>& object_list) const;

    /// The lowest vertex that lies in a line of three, NONE when there is none: where a scan
    /// calling RemoveBlobs on every vertex in id order would first remove something.
    int32_t FirstVertexInBlob() const;

    /// Exact test of whether some swap of two neighbouring pieces makes a line of three; vertices
    /// whose bit is clear in swappable take part in no swap.
    bool AnySwapPossible(uint64_t swappable = ~uint64_t{0}) const;

    /// The bit board of occupied vertices.
    uint64_t OccupiedBits() const;
    /// The bit board of vertices without a piece.
    uint64_t VacantBits() const {
        const uint64_t all = vertexCount >= 64 ? ~uint64_t{0} : (uint64_t{1} << vertexCount) - 1;
        return all & ~mPattern.PlacedBits();
    }
    const MatchingPatternRecognition& Pattern() const { return mPattern; }

    std::vector<MatchingVertex> matchingVertices;
    int32_t rowCount = 0;
    int32_t columnCount = 0;
    int32_t vertexCount = 0;
    int32_t vertexCountOccupied = 0;
    int32_t vertexCountUnoccupied = 0;

    std::vector<MatchingObject> matchingObjects;
    int32_t objectCount = 0;
    int32_t objectCountPlaced = 0;
    int32_t objectCountUnplaced = 0;

    /// Cached number of pre-blobs; NONE when it must be recomputed.
    int32_t preBlobCount = NONE;

    MatchingPatternRecognition mPattern;
    Logger mLog{false, "MatchingMesh"};

private:
    bool LogOn() const { return Logger::sLoggingEnabled && mLog.mIsEnabled; }
    void LogInvalidMove(const Move& move) const;
    bool TryPlaceObjectAtVertex(int32_t objectID, int32_t vertexID);
    void RemoveBlobsAt(int32_t vertexID, std::vector<Move>& out);
    void MarkUnplaced(int32_t objectID, bool unplaced) {
        const auto id = static_cast<uint32_t>(objectID); // a valid id, so never negative
        uint64_t bit = uint64_t{1} << (id % 64);
        auto& word = mUnplacedBits[id / 64];
        word = unplaced ? word | bit : word & ~bit;
    }

    // Bit n is set while object n is unplaced, so listing unused ids skips the placed ones.
    std::vector<uint64_t> mUnplacedBits;
    /// The board as GetBoard reports it, kept in step with every link and type, so that a
    /// snapshot is a plain copy. Vertex ids run row by row like the array's flat index.
    BoardDataArray mBoard;
    void WriteBoardCell(int32_t vertexID);
    void RebuildBoard();
    /// Walks matchCount[d] steps from the vertex in each direction, adding sign * (run + 1).
    void AdjustAdjacentMatchCounts(int32_t vertexID, int32_t sign);
    // The unchecked steps below expect what their checked callers have established: a valid,
    // occupied vertex (or a vacant one and an unplaced object of a bit-board type to place).
    void WalkAdjacentMatchCounts(int32_t vertexID, int32_t sign);
    void PlaceUnchecked(int32_t objectID, int32_t vertexID);
    int32_t CountAfterPlacing(int32_t objectID, int32_t vertexID);
    int32_t RemoveUnchecked(int32_t vertexID);
    void UnplaceUnchecked(int32_t vertexID);
};
