#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "board/GridType.h"
#include "matching/PatternTables.h"

class MatchingMesh;

/// Mirrors the mesh as 64-bit bit boards (one per piece type, one for vacated cells) and tests
/// them against the fixed tables of lines of three (blobs) and of three pieces one swap away from a
/// line (pre-blobs). It counts pre-blobs and picks the types of a fill so that the refilled board
/// holds a possible move.
class MatchingPatternRecognition {
public:
    static constexpr int32_t NONE = -1;
    static constexpr int32_t MAX_VERTICES = 64;
    static constexpr int32_t TYPE_COUNT = static_cast<int32_t>(GridType::MAX_GRID_TYPES);

    /// One type per vertex for the next fill; NONE where nothing was chosen.
    using TypeAssignment = std::array<int32_t, MAX_VERTICES>;

    /// The tables for the 7 x 7 board, in the order their construction rules produce.
    static constexpr const std::array<uint64_t, PatternTables::BLOB_COUNT>& BLOBS =
        PatternTables::BLOBS;
    static constexpr const std::array<uint64_t, PatternTables::PRE_BLOB_COUNT>& PRE_BLOBS =
        PatternTables::PRE_BLOBS;

    explicit MatchingPatternRecognition(const MatchingMesh& mesh);
    MatchingPatternRecognition(const MatchingPatternRecognition&) = delete;
    MatchingPatternRecognition& operator=(const MatchingPatternRecognition&) = delete;

    void ClearAll();
    void InsertBit(int32_t vertexID, int32_t type) {
        uint64_t bit = Bit(vertexID);
        mBitNone &= ~bit;
        mBitPlaced |= bit;
        if (type >= 0 && type < TYPE_COUNT) {
            mBitType[static_cast<size_t>(type)] |= bit;
        } else {
            SetBit(vertexID, type);
        }
    }
    void RemoveBit(int32_t vertexID, int32_t type) {
        uint64_t bit = Bit(vertexID);
        mBitPlaced &= ~bit;
        if (type >= 0 && type < TYPE_COUNT) {
            mBitType[static_cast<size_t>(type)] &= ~bit;
        } else {
            ClearBit(vertexID, type);
        }
        mBitNone |= bit;
    }
    /// Types the bit boards can hold: NONE and 0 to 8.
    static bool IsBitType(int32_t type) { return type >= NONE && type < TYPE_COUNT; }
    /// type NONE addresses the vacated board; a type outside [NONE, 9) throws std::out_of_range.
    void SetBit(int32_t vertexID, int32_t type);
    void ClearBit(int32_t vertexID, int32_t type);

    static bool ContainsPattern(uint64_t bitBoard, uint64_t bitPattern) {
        return (bitPattern & ~bitBoard) == 0;
    }
    bool ContainsPartialPattern(uint64_t bitBoard, uint64_t bitPattern) const;
    static bool ContainsBlob(uint64_t bitBoard);
    /// The cells of a board that lie in some line of three of it.
    static uint64_t BlobCells(uint64_t bitBoard);
    /// The vertices whose piece is in a line of three of its type.
    uint64_t BlobVertices() const;
    int32_t GetPreBlobCount() const;
    std::vector<int32_t> patternToVertexIDs(uint64_t pattern) const;
    std::vector<std::vector<uint64_t>>
    GetPartialPreBlobPatternsByType(std::span<const GridType> bigOleBagOfAcceptableTypes) const;
    TypeAssignment
    GetRandomPreBlobForcingAssignment(std::span<const GridType> bigOleBagOfAcceptableTypes,
                                      bool allowBlobs) const;

    /// Exact: some swap of two neighbouring occupied, swappable pieces of different types makes a
    /// line of three.
    bool AnySwapPossible(uint64_t swappable) const;

    static std::vector<uint64_t> ConstructBlobPatterns(const MatchingMesh& mesh);
    static std::vector<uint64_t> ConstructPreBlobPatterns(const MatchingMesh& mesh);
    static uint64_t CreatePattern(int32_t vertex1, int32_t vertex2, int32_t vertex3);
    /// Writes the blob table of the mesh, eight entries per line; false when the file fails.
    static bool SavePatterns(const MatchingMesh& mesh, const std::string& filename);
    static std::string PatternToString(uint64_t pattern);
    static std::string PatternToLog(uint64_t pattern, const MatchingMesh& mesh);

    /// The board of a type (NONE: the vacated board); 0 for a type outside the range.
    uint64_t BitsOfType(int32_t type) const;
    /// The union of all type boards.
    uint64_t OccupiedBits() const;
    /// Vertices that hold a piece, whatever its type.
    uint64_t PlacedBits() const { return mBitPlaced; }

    int32_t TYPES = TYPE_COUNT;
    std::array<uint64_t, TYPE_COUNT> mBitType{};
    uint64_t mBitNone = 0;
    uint64_t mSaturated = 0;
    const MatchingMesh* mMesh = nullptr;

private:
    // Kept by InsertBit/RemoveBit only: the fill's vacant cells without asking the mesh.
    uint64_t mBitPlaced = 0;

    static uint64_t Bit(int32_t vertexID) {
        return uint64_t{1} << (static_cast<uint32_t>(vertexID) & 63u);
    }
    uint64_t& BoardFor(int32_t type);
};
