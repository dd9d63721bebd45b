#pragma once

#include <cstdint>
#include <vector>

#include "board/GridType.h"
#include "matching/MatchingMesh.h"

/// The turn pipeline of the board model reduced to its mesh and recogniser calls (swap, line
/// removal, fall, pattern-forcing fill, cascades), with every scratch list kept across turns.
/// It measures the matching engine alone: what it allocates is what the mesh and the recogniser
/// allocate.
class MeshTurn {
public:
    using Move = MatchingMesh::Move;

    MeshTurn();

    /// The first board as the game builds it: forced pre-blob fill, then its lines cleared.
    void NewBoard();
    /// Whether swapping the piece on vertex with its neighbour in direction makes a line.
    bool IsValidSwap(int32_t vertex, int32_t direction) const {
        return IsValidSwapOn(mMesh, vertex, direction);
    }
    static bool IsValidSwapOn(const MatchingMesh& mesh, int32_t vertex, int32_t direction);
    /// A full turn; false (nothing changed) for a swap that makes no line.
    bool Turn(int32_t vertex, int32_t direction);
    /// The first half of a turn: swap, line removal and fall, leaving the gaps unfilled.
    bool SwapRemoveFall(int32_t vertex, int32_t direction);
    /// Annihilates and refills (no forcing), then clears lines.
    void Shuffle();

    MatchingMesh mMesh;

private:
    void Fall();
    void Fill(bool allowBlobs);
    void ClearMatches();

    std::vector<Move> mMoves;
    std::vector<int32_t> mUnplaced;
    std::vector<GridType> mBag;
};
