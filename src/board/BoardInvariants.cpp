/*
 * Audits a board by recomputing its derived state from the pieces and describing differences as
 * lines of text; an empty list means nothing was found. CheckMesh compares links, match counts,
 * counters, bit boards and records, and the other checks look at vacancies, lines, cages and the
 * packets of a turn. CheckAfterTurn joins their findings into one list. The mesh, state and
 * packets are taken as const references, so a check leaves its findings only in the returned list.
 */
#include "board/BoardInvariants.h"

#include "board/BoardMessageCreateNewBoard.h"

#include <string>

namespace {
using Violations = BoardInvariants::Violations;
constexpr int32_t NONE = MatchingMesh::NONE;

std::string Str(int64_t value) {
    return std::to_string(value);
}

std::string CellText(const CellIndex& cell) {
    return "(" + Str(cell[0]) + "," + Str(cell[1]) + ")";
}

// Gives the type of the piece on a vertex, or NONE when the vertex holds no valid object, so run
// counting stops at a vacant cell. The vertex itself must be a valid index.
int32_t TypeOn(const MatchingMesh& mesh, int32_t vertex) {
    const int32_t object = mesh.matchingVertices[static_cast<size_t>(vertex)].objectID;
    return mesh.validObjectID(object) ? mesh.matchingObjects[static_cast<size_t>(object)].type
                                      : NONE;
}

bool ValidCell(const MatchingMesh& mesh, const CellIndex& cell) {
    // A cell is [column, row] while toVertexID takes the row first, so the indices are swapped
    // here.
    return mesh.toVertexID(cell[1], cell[0]) != NONE;
}

/// The board records read afresh from the vertices and objects, independent of the mesh's own.
BoardDataArray RecountBoard(const MatchingMesh& mesh) {
    BoardDataArray board(mesh.rowCount, mesh.columnCount);
    for (int32_t v = 0; v < mesh.vertexCount; ++v) {
        const int32_t object = mesh.matchingVertices[static_cast<size_t>(v)].objectID;
        const int32_t type = TypeOn(mesh, v);
        // A vacant vertex gets type 0, so only its objectId tells it from a piece of type 0.
        board.Set(mesh.toRow(v), mesh.toColumn(v),
                  BoardData(static_cast<uint32_t>(type == NONE ? 0 : type),
                            static_cast<uint32_t>(v), static_cast<uint32_t>(object)));
    }
    return board;
}

void Append(Violations& into, Violations more) {
    into.insert(into.end(), std::make_move_iterator(more.begin()),
                std::make_move_iterator(more.end()));
}
} // namespace

Violations BoardInvariants::CheckMesh(const MatchingMesh& mesh) {
    Violations found;
    // The loops below index the arrays by these counts, so a mismatch ends the check before it
    // could read past an end.
    if (static_cast<int32_t>(mesh.matchingVertices.size()) != mesh.vertexCount ||
        static_cast<int32_t>(mesh.matchingObjects.size()) != mesh.objectCount) {
        found.push_back("vertex or object array does not match its count");
        return found;
    }
    int32_t occupied = 0;
    uint64_t occupiedBits = 0;
    std::array<uint64_t, MatchingPatternRecognition::TYPE_COUNT> typeBits{};
    for (int32_t v = 0; v < mesh.vertexCount; ++v) {
        const auto& vertex = mesh.matchingVertices[static_cast<size_t>(v)];
        if (vertex.objectID == NONE) {
            // A vacant vertex takes part in no run, so its counts must equal the cleared value.
            if (vertex.matchCount != MatchingMesh::CLEAR_MATCH_COUNT) {
                found.push_back("empty vertex " + Str(v) + " has match counts");
            }
            continue;
        }
        // An invalid id cannot be followed to an object; the vertex is then left out of the
        // occupied recount, too.
        if (!mesh.validObjectID(vertex.objectID)) {
            found.push_back("vertex " + Str(v) + " holds invalid object " + Str(vertex.objectID));
            continue;
        }
        ++occupied;
        occupiedBits |= uint64_t{1} << v;
        const auto& object = mesh.matchingObjects[static_cast<size_t>(vertex.objectID)];
        // Vertex and object must name each other; this tests the link from the vertex side, and
        // the loop over objects tests the other.
        if (object.vertexID != v) {
            found.push_back("vertex " + Str(v) + " holds object " + Str(object.id) +
                            " which points at vertex " + Str(object.vertexID));
        }
        if (object.type < 0 || object.type >= MatchingPatternRecognition::TYPE_COUNT) {
            found.push_back("object " + Str(object.id) + " on vertex " + Str(v) + " has type " +
                            Str(object.type));
        } else {
            typeBits[static_cast<size_t>(object.type)] |= uint64_t{1} << v;
        }
        for (int32_t d = 0; d < MatchingMesh::DIRECTIONS; ++d) {
            // Counts neighbours of the same type without the vertex itself: in a row of exactly
            // three equal pieces the middle one has 1 on each side, and an end one has 2 towards
            // the others and 0 away from them.
            int32_t run = 0;
            for (int32_t at = mesh.getVertexInDirection(v, d);
                 at != NONE && TypeOn(mesh, at) == object.type;
                 at = mesh.getVertexInDirection(at, d)) {
                ++run;
            }
            if (vertex.matchCount[static_cast<size_t>(d)] != run) {
                found.push_back("vertex " + Str(v) + " counts " +
                                Str(vertex.matchCount[static_cast<size_t>(d)]) + " towards " +
                                std::string(MatchingMesh::DIRECTION_NAME[static_cast<size_t>(d)]) +
                                ", a recount gives " + Str(run));
            }
        }
    }
    int32_t placed = 0;
    for (int32_t o = 0; o < mesh.objectCount; ++o) {
        const auto& object = mesh.matchingObjects[static_cast<size_t>(o)];
        if (object.vertexID == NONE) {
            continue;
        }
        ++placed;
        // Catches what the vertex loop cannot: if two objects both point at vertex 5, only one is
        // held there, and the other is reported here. The validity test comes first because the id
        // indexes the vertex array.
        if (!mesh.validVertexID(object.vertexID) ||
            mesh.matchingVertices[static_cast<size_t>(object.vertexID)].objectID != o) {
            found.push_back("object " + Str(o) + " points at vertex " + Str(object.vertexID) +
                            " which does not hold it");
        }
    }
    if (mesh.vertexCountOccupied != occupied ||
        mesh.vertexCountUnoccupied != mesh.vertexCount - occupied) {
        found.push_back("vertex counters " + Str(mesh.vertexCountOccupied) + "/" +
                        Str(mesh.vertexCountUnoccupied) + ", a recount gives " + Str(occupied) +
                        "/" + Str(mesh.vertexCount - occupied));
    }
    if (mesh.objectCountPlaced != placed || mesh.objectCountUnplaced != mesh.objectCount - placed) {
        found.push_back("object counters " + Str(mesh.objectCountPlaced) + "/" +
                        Str(mesh.objectCountUnplaced) + ", a recount gives " + Str(placed) + "/" +
                        Str(mesh.objectCount - placed));
    }
    const MatchingPatternRecognition& pattern = mesh.mPattern;
    for (int32_t t = 0; t < MatchingPatternRecognition::TYPE_COUNT; ++t) {
        // Exact equality finds both a missing bit and one left behind by a piece that moved away.
        if (pattern.mBitType[static_cast<size_t>(t)] != typeBits[static_cast<size_t>(t)]) {
            found.push_back("bit board of type " + Str(t) +
                            " differs from the pieces on the board");
        }
    }
    // Only an overlap with pieces is an error here; a vacant vertex without its bit is not
    // reported.
    if ((pattern.mBitNone & occupiedBits) != 0) {
        found.push_back("vacated bit board marks occupied vertices");
    }
    // One bit per vertex: 49 vertices give the lowest 49 bits. Shifting a 64-bit value by 64 is
    // undefined, hence the separate case.
    const uint64_t cells =
        mesh.vertexCount >= 64 ? ~uint64_t{0} : (uint64_t{1} << mesh.vertexCount) - 1;
    if ((pattern.mBitNone & ~cells) != 0) {
        found.push_back("vacated bit board marks bits outside the board");
    }
    int32_t width = 0;
    int32_t height = 0;
    BoardDataArray board;
    mesh.GetBoard(width, height, board);
    if (!(board == RecountBoard(mesh))) {
        found.push_back("board records differ from the pieces on the board");
    }
    return found;
}

Violations BoardInvariants::CheckFull(const MatchingMesh& mesh) {
    Violations found;
    for (int32_t v = 0; v < mesh.vertexCount; ++v) {
        if (mesh.isVacant(v)) {
            found.push_back("vertex " + Str(v) + " is empty");
        }
    }
    return found;
}

Violations BoardInvariants::CheckNoLines(const MatchingMesh& mesh) {
    Violations found;
    for (int32_t v = 0; v < mesh.vertexCount; ++v) {
        const auto& vertex = mesh.matchingVertices[static_cast<size_t>(v)];
        // This reads the stored match counts and does not recount them, so a result is only as
        // good as the counts that CheckMesh verifies.
        if (vertex.objectID != NONE && mesh.GetBlobCount(vertex.matchCount) > 0) {
            found.push_back("vertex " + Str(v) + " stands in a line of three");
        }
    }
    return found;
}

Violations BoardInvariants::CheckCages(const BoardManagerStateBasic& state) {
    Violations found;
    const MatchingMesh& mesh = state.Mesh();
    const BoardMechanic& mechanic = state.Mechanic();
    for (int32_t object : state.mCagedObjectIDs) {
        if (!mesh.validObjectID(object) || !mesh.isPlaced(object)) {
            found.push_back("caged object " + Str(object) + " is not on the board");
        }
        if (state.mUncagedObjectIDs.contains(object)) {
            found.push_back("object " + Str(object) + " is both caged and rescued");
        }
        // All three marks must be set together; a single missing one is reported, without saying
        // which.
        if (!mechanic.IsSwapDisabled(object) || !mechanic.IsFallTunnel(object) ||
            !mechanic.IsAdjacentRemovalSensitive(object)) {
            found.push_back("caged object " + Str(object) + " lacks its cage marks");
        }
    }
    for (int32_t object : state.mUncagedObjectIDs) {
        if (!mesh.validObjectID(object) || !mesh.isPlaced(object)) {
            found.push_back("rescued object " + Str(object) + " is not on the board");
        }
    }
    return found;
}

Violations BoardInvariants::CheckPackets(const BoardPacketList& packets, const MatchingMesh& mesh) {
    Violations found;
    // front() and back() need at least one packet; an empty list counts as no violation.
    if (packets.empty()) {
        return found;
    }
    const int32_t width = mesh.columnCount;
    const int32_t height = mesh.rowCount;
    // Both snapshots are compared with the board as it is now, so the mesh must not have changed
    // since the packets were made.
    const BoardDataArray board = RecountBoard(mesh);
    auto checkSnapshot = [&](const BoardMessageSwapResponsePacket& packet, const char* which) {
        const BoardMessageCreateNewBoard* snapshot = packet.Board();
        if (snapshot == nullptr) {
            found.push_back(std::string(which) + " packet has no snapshot");
        } else if (!(snapshot->mTypeLayoutArray == board) ||
                   snapshot->mBoardWidth != static_cast<uint32_t>(width) ||
                   snapshot->mBoardHeight != static_cast<uint32_t>(height)) {
            found.push_back(std::string(which) + " packet's snapshot differs from the board");
        }
    };
    checkSnapshot(packets.front(), "first");
    checkSnapshot(packets.back(), "last");

    size_t removed = 0;
    size_t filled = 0;
    for (size_t p = 0; p < packets.size(); ++p) {
        for (const BoardPieceAnimationData& step : packets[p].mAnimationStepsList) {
            const std::string where = "packet " + Str(static_cast<int64_t>(p)) + " " +
                                      std::string(ToString(step.mType)) + ": ";
            // Restarts for each step, so vertex order is required within a step and not across
            // steps.
            int32_t lastVertex = NONE;
            for (const BoardPieceMoves& move : step.mMovesList) {
                const bool startOnBoard = ValidCell(mesh, move.mStart);
                const bool endOnBoard = ValidCell(mesh, move.mEnd);
                switch (step.mType) {
                case BoardPieceAnimationType::REMOVE:
                    // Counted before the checks, so a malformed move still enters the balance at
                    // the end.
                    ++removed;
                    if (!startOnBoard || move.mEnd != OFF_BOARD_CELL) {
                        found.push_back(where + "bad removal " + CellText(move.mStart) + "->" +
                                        CellText(move.mEnd));
                    }
                    break;
                case BoardPieceAnimationType::FILL:
                case BoardPieceAnimationType::SHUFFLE: {
                    // Shuffles share the arrival checks but are not counted, since the balance is
                    // between removals and fills.
                    if (step.mType == BoardPieceAnimationType::FILL) {
                        ++filled;
                    }
                    const int32_t vertex =
                        endOnBoard ? mesh.toVertexID(move.mEnd[1], move.mEnd[0]) : NONE;
                    // An arrival comes from off the board with no start type, and needs a valid
                    // end cell and type.
                    if (move.mStart != OFF_BOARD_CELL || move.mStartType != -1 || !endOnBoard ||
                        move.mEndType < 0) {
                        found.push_back(where + "bad arrival " + CellText(move.mStart) + "->" +
                                        CellText(move.mEnd));
                    } else if (vertex <= lastVertex) {
                        found.push_back(where + "cells out of vertex order at " +
                                        CellText(move.mEnd));
                    }
                    // The comparison above also refuses an equal vertex: arrivals at 3, 8, 8
                    // report the second 8.
                    lastVertex = vertex;
                    break;
                }
                case BoardPieceAnimationType::SWAP:
                case BoardPieceAnimationType::FALL:
                    if (!startOnBoard || !endOnBoard) {
                        found.push_back(where + "move off the board " + CellText(move.mStart) +
                                        "->" + CellText(move.mEnd));
                    }
                    break;
                default:
                    break;
                }
            }
        }
    }
    // The totals run over all packets, so a piece removed in one packet may be made up for in a
    // later one: removals of 3 and 4 need 7 fills.
    if (removed != filled) {
        found.push_back("removal steps take " + Str(static_cast<int64_t>(removed)) +
                        " pieces but fill steps add " + Str(static_cast<int64_t>(filled)));
    }
    return found;
}

// A vacancy or a standing line counts as a violation here, so the board has to be settled when
// this runs.
Violations BoardInvariants::CheckAfterTurn(const BoardManagerStateBasic& state,
                                           const BoardPacketList& packets) {
    const MatchingMesh& mesh = state.Mesh();
    Violations found = CheckMesh(mesh);
    Append(found, CheckFull(mesh));
    Append(found, CheckNoLines(mesh));
    Append(found, CheckCages(state));
    Append(found, CheckPackets(packets, mesh));
    return found;
}
