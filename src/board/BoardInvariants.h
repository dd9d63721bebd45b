#pragma once

#include "board/BoardManagerStateBasic.h"
#include "matching/MatchingMesh.h"

#include <string>
#include <vector>

/// Consistency checks of the live board, each returning what it found wrong as lines of text
/// (empty when all is well). Cheap enough to run after every move as a debug option.
class BoardInvariants {
public:
    using Violations = std::vector<std::string>;

    /// Links, counters, match counts against a recount, and the bit boards against occupancy.
    static Violations CheckMesh(const MatchingMesh& mesh);
    /// Every vertex holds a piece.
    static Violations CheckFull(const MatchingMesh& mesh);
    /// No piece stands in a line of three.
    static Violations CheckNoLines(const MatchingMesh& mesh);
    /// Caged and rescued pieces are on the board, apart, and carry their marks.
    static Violations CheckCages(const BoardManagerStateBasic& state);
    /// The packets of one operation: first and last snapshots show the board, fills take exactly
    /// the cells that removals emptied, and every move names real cells.
    static Violations CheckPackets(const BoardPacketList& packets, const MatchingMesh& mesh);

    /// Everything that holds after any operation that ends with its cascades cleared.
    static Violations CheckAfterTurn(const BoardManagerStateBasic& state,
                                     const BoardPacketList& packets);
};
