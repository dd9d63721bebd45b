#pragma once

#include "board/GridType.h"
#include "core/Logger.h"
#include "matching/MatchingMesh.h"

#include <array>
#include <cstdint>
#include <set>
#include <span>
#include <vector>

/// Object ids in ascending order; the order in which the board walks cages and animals.
using ObjectIDSet = std::set<int32_t>;

/// Turns the board operations of a turn (swap, removal, fall, fill, shuffle) into move lists on the
/// mesh, and keeps the per-piece marks that give caged and rescued pieces their behaviour.
/// Fall and fill compute their moves without applying them; removals act on the mesh directly.
class BoardMechanic {
public:
    using Move = MatchingMesh::Move;
    using MatchCount = MatchingMesh::MatchCount;

    struct SwapResult {
        int32_t primaryVertexID = 0;
        int32_t secondaryVertexID = 0;
        int32_t primaryToSecondaryDirection = 0;
        int32_t secondaryToPrimaryDirection = 0;
        int32_t primaryObjectID = 0;
        int32_t secondaryObjectID = 0;
        MatchCount primaryMatchCount = MatchingMesh::CLEAR_MATCH_COUNT;
        MatchCount secondaryMatchCount = MatchingMesh::CLEAR_MATCH_COUNT;
        int32_t primaryBlobCount = 0;
        int32_t secondaryBlobCount = 0;
        int32_t blobCount = 0;
        std::vector<Move> moves;

        /// Back to a fresh result; the lists keep their storage (so do the others' Clear).
        void Clear() {
            std::vector<Move> kept = std::move(moves);
            kept.clear();
            *this = SwapResult{};
            moves = std::move(kept);
        }
    };

    struct RemoveResult {
        ObjectIDSet adjacentRemovalActivatedObjectIDs;
        std::vector<Move> moves;

        void Clear() {
            adjacentRemovalActivatedObjectIDs.clear();
            moves.clear();
        }
    };

    struct FallResult {
        std::vector<Move> moves;
        std::vector<int32_t> initialEmptyVertexIDs;
        std::vector<int32_t> finalEmptyVertexIDs;
        std::vector<int32_t> tunnelVertexIDs;
        ObjectIDSet sensitiveObjectIDsAtBoundary;

        void Clear() {
            moves.clear();
            initialEmptyVertexIDs.clear();
            finalEmptyVertexIDs.clear();
            tunnelVertexIDs.clear();
            sensitiveObjectIDsAtBoundary.clear();
        }
    };

    /// Also carries a shuffle's moves.
    struct FillResult {
        std::vector<Move> moves;

        void Clear() { moves.clear(); }
    };

    BoardMechanic() = default;
    BoardMechanic(const BoardMechanic&) = delete;
    BoardMechanic& operator=(const BoardMechanic&) = delete;

    void Initialize(MatchingMesh& mesh);
    void InitializeSwap();
    void InitializeFall();

    void ObjectIdentifiesAsSwapDisabled(int32_t objectID);
    void ObjectWantsThatSwappitySwap(int32_t objectID);
    void ObjectIdentifiesAsAdjacentRemovalSensitive(int32_t objectID);
    void ObjectDontCareAboutNoAdjacentRemoval(int32_t objectID);
    void ObjectIdentifiesAsFallTunnel(int32_t objectID);
    void ObjectHasGivenUpThatFallTunnelLife(int32_t objectID);
    void ObjectIdentifiesAsFallBoundarySensitive(int32_t objectID);
    void ObjectLearnedToBeFallBoundaryTolerant(int32_t objectID);

    void Clear();
    void AnnihilateAllObjects();

    /// True when the vertex has no neighbour in that direction; false for invalid arguments.
    bool isFallBoundary(int32_t vertexID, int32_t direction) const;
    std::set<int32_t> GetBoundaryVertexIDs(int32_t direction) const;
    /// Object ids on the boundary's vertices, each once; an empty cell contributes NONE.
    std::set<int32_t> GetObjectIDsAtFallBoundary(int32_t direction) const;
    bool IsUncagedObjectOnBoundary(int32_t object_id, int32_t direction) const;

    // The forms with a result argument write into it, keeping its storage, so that a caller
    // that holds on to its results computes turn after turn without touching the heap.

    /// Evaluates, without applying, the swap of the piece on vertexID with its neighbour.
    SwapResult Swap(int32_t vertexID, int32_t direction) const;
    void Swap(int32_t vertexID, int32_t direction, SwapResult& result) const;
    /// The four swaps of a piece, indexed by direction, evaluated for their matches only: their
    /// moves stay empty, so that searching the board for a move never touches the heap.
    std::array<SwapResult, MatchingMesh::DIRECTIONS> AllSwaps(int32_t vertexID) const;
    RemoveResult RemoveBlobs(int32_t vertexID);
    void RemoveBlobs(int32_t vertexID, RemoveResult& result);
    RemoveResult RemoveBlobs(const std::vector<Move>& moves);
    void RemoveBlobs(const std::vector<Move>& moves, RemoveResult& result);
    /// Marked pieces next to the start cells of the moves; call once the pieces have left.
    ObjectIDSet UpdateForAdjacentRemovalSensitiveObjects(const std::vector<Move>& moves) const;
    FallResult Fall(int32_t direction) const;
    void Fall(int32_t direction, FallResult& result) const;
    FillResult Fill(std::span<const GridType> acceptableTypes, bool allowBlobs);
    void Fill(std::span<const GridType> acceptableTypes, bool allowBlobs, FillResult& result);
    FillResult Shuffle(std::span<const GridType> acceptableTypes);

    bool IsSwapDisabled(int32_t objectID) const {
        return mSwapDisabledObjectIDs.contains(objectID);
    }
    /// The bit board of vertices whose piece may take part in a swap: all but the swap-disabled.
    uint64_t SwappableBits() const;
    bool IsAdjacentRemovalSensitive(int32_t objectID) const {
        return mSwapAdjacentRemovalSensitiveObjectIDs.contains(objectID);
    }
    bool IsFallTunnel(int32_t objectID) const { return mFallTunnelObjectIDs.contains(objectID); }
    bool IsFallBoundarySensitive(int32_t objectID) const {
        return mFallBoundarySensitiveObjectIDs.contains(objectID);
    }

    MatchingMesh* mMesh = nullptr;
    Logger mLog{false, "BoardMechanic"};
    ObjectIDSet mSwapDisabledObjectIDs;
    ObjectIDSet mSwapAdjacentRemovalSensitiveObjectIDs;
    std::array<std::vector<int32_t>, MatchingMesh::DIRECTIONS> mFallBoundaryVertexIDs;
    ObjectIDSet mFallTunnelObjectIDs;
    ObjectIDSet mFallBoundarySensitiveObjectIDs;

private:
    /// Fills in a fresh swap result's matches; false when the pieces cannot swap at all.
    bool Preview(int32_t vertexID, int32_t direction, SwapResult& result) const;
    static bool ValidDirection(int32_t direction) {
        return direction >= 0 && direction < MatchingMesh::DIRECTIONS;
    }
    /// Per direction and boundary vertex, the bit board of the line a fall walks from it.
    std::array<std::vector<uint64_t>, MatchingMesh::DIRECTIONS> mFallLineMasks;
};
