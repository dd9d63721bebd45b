/*
 * Converts board grids and swap-response packets into JSON values. The grid functions share one
 * walk over rows and columns and differ in the field that a small lambda reads from each cell. The
 * packet functions nest: the list version calls the single-packet one, which converts each
 * animation step and reuses the type grid when the packet has a board. Inputs are read through
 * const references and no state is kept between calls.
 */
#include "BoardScriptJson.h"

#include "board/BoardData.h"
#include "board/BoardMessageCreateNewBoard.h"
#include "board/BoardMessageSwapResponsePacket.h"

#include <cstdint>

namespace board_json {

namespace {

// Calls read just for cells that exist. A missing cell still takes its place in the row as null,
// so an array position is always the column number.
template <class Read> nlohmann::json Layout(const BoardDataArray& board, Read read) {
    nlohmann::json rows = nlohmann::json::array();
    for (int32_t r = 0; r < board.Rows(); ++r) {
        nlohmann::json row = nlohmann::json::array();
        for (int32_t c = 0; c < board.Columns(); ++c) {
            const BoardData* cell = board.Get(r, c);
            row.push_back(cell ? nlohmann::json(read(*cell)) : nlohmann::json());
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Ids are unsigned with all bits set for "none"; the tool shows that as -1.
int64_t Signed(uint32_t id) {
    // The test has to come before the widening cast, which would turn "none" into 4294967295.
    // Every other 32-bit id fits in int64_t unchanged.
    return id == UINT32_MAX ? -1 : static_cast<int64_t>(id);
}

nlohmann::json Cell(const CellIndex& cell) {
    return nlohmann::json::array({cell[0], cell[1]});
}

nlohmann::json Step(const BoardPieceAnimationData& step) {
    nlohmann::json moves = nlohmann::json::array();
    for (const BoardPieceMoves& move : step.mMovesList) {
        moves.push_back({{"start", Cell(move.mStart)},
                         {"startType", move.mStartType},
                         {"end", Cell(move.mEnd)},
                         {"endType", move.mEndType}});
    }
    // "moves" is present even when the step has none, as an empty array.
    nlohmann::json out = {{"type", ToString(step.mType)}, {"moves", std::move(moves)}};
    for (const BoardUpdateInformation& info : step.mInformationList) {
        // The cast gives null for an empty pointer as well as for another type, so both the tag
        // and the real type must match before mIndices is read.
        const auto* next = dynamic_cast<const BoardInformationNextToCage*>(info.mInfo.get());
        if (info.mType != BoardUpdateInformationType::NEXT_TO_CAGE || next == nullptr) {
            continue;
        }
        // Indexing a missing key inserts null, which is how the first matching entry is recognised
        // and given its array. Later entries append to it: two entries with 2 and 3 cells give one
        // list of 5. A step without such entries has no "nextToCage" key.
        nlohmann::json& cells = out["nextToCage"];
        if (cells.is_null()) {
            cells = nlohmann::json::array();
        }
        for (const CellIndex& cell : next->mIndices) {
            cells.push_back(Cell(cell));
        }
    }
    return out;
}

} // namespace

nlohmann::json Types(const BoardDataArray& board) {
    return Layout(board, [](const BoardData& cell) { return static_cast<int64_t>(cell.type); });
}

nlohmann::json Objects(const BoardDataArray& board) {
    return Layout(board, [](const BoardData& cell) { return Signed(cell.objectId); });
}

nlohmann::json Vertices(const BoardDataArray& board) {
    return Layout(board, [](const BoardData& cell) { return Signed(cell.vertexId); });
}

nlohmann::json Packet(const BoardMessageSwapResponsePacket& packet) {
    nlohmann::json steps = nlohmann::json::array();
    for (const BoardPieceAnimationData& step : packet.mAnimationStepsList) {
        steps.push_back(Step(step));
    }
    // A packet may carry no board. The "board" key is still written then, with null.
    const BoardMessageCreateNewBoard* board = packet.Board();
    return {{"steps", std::move(steps)},
            {"indirect", packet.mIsIndirectMatch},
            {"boardIndex", nlohmann::json::array({packet.mBoardIndex[0], packet.mBoardIndex[1]})},
            {"board", board ? Types(board->mTypeLayoutArray) : nlohmann::json()}};
}

nlohmann::json Packets(const std::vector<BoardMessageSwapResponsePacket>& packets) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& packet : packets) {
        out.push_back(Packet(packet));
    }
    return out;
}

} // namespace board_json
