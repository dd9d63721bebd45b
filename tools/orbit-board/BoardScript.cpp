/*
 * Runs board commands given as text lines against one BoardManager and answers each with a JSON
 * object. A line is parsed, checked against the board, then executed, and a failure at any of
 * these stages becomes an "error" entry instead of ending the session. State carries over from
 * line to line: the board manager, the line count and the global random generator, so the order of
 * seed and new decides which board is built. Commands other than those two need a board from an
 * earlier new.
 */
#include "BoardScript.h"

#include "BoardScriptJson.h"
#include "board/BoardManager.h"
#include "board/BoardSize.h"
#include "board/GridType.h"
#include "core/DefaultSeed.h"
#include "engine/Random.h"

#include <exception>
#include <string>

namespace {

using Kind = BoardScriptCommand::Kind;
using nlohmann::json;

// A boss command supplies only the goal and the start cell, so the type is fixed here.
constexpr int32_t BOSS_TYPE_TO_CAGE = 7;

// Cells are column first, then row. Both bounds count from 0, so column BOARD_COLUMNS is already
// off the board.
bool OnBoard(const BoardScriptCommand::Cell& cell) {
    return cell[0] >= 0 && cell[0] < BOARD_COLUMNS && cell[1] >= 0 && cell[1] < BOARD_ROWS;
}

BoardPoint Point(const BoardScriptCommand::Cell& cell) {
    return {static_cast<float>(cell[0]), static_cast<float>(cell[1])};
}

std::string CellText(const BoardScriptCommand::Cell& cell) {
    return std::to_string(cell[0]) + "," + std::to_string(cell[1]);
}

// The part common to results and errors, so a reader can match any answer to its line.
json Answer(const std::string& word, int64_t line) {
    return {{"cmd", word}, {"line", line}};
}

} // namespace

BoardScript::BoardScript() {
    // The generator is global: creating a script restarts the sequence for everything else that
    // draws from it.
    engine::Random::InitState(DEFAULT_SEED);
}

// Defined here because the header only declares BoardManager, and unique_ptr needs the full type
// to delete it.
BoardScript::~BoardScript() = default;

json BoardScript::Run(std::string_view line) {
    // Counted before parsing, so the first line is 1 and rejected lines keep their number too.
    ++mLineNumber;
    const BoardScriptParse parse = ParseBoardScriptLine(line);
    json answer = Answer(parse.command.word, mLineNumber);
    if (!parse.Ok()) {
        answer["error"] = parse.error;
        return answer;
    }
    // Must come before Execute, which uses the board manager and the cells without checking them
    // again.
    if (std::string refused = CheckCells(parse.command); !refused.empty()) {
        answer["error"] = refused;
        return answer;
    }
    try {
        // The merge happens only after Execute returns, so an answer with an internal error holds
        // no partial result, though the board may already have changed.
        answer.update(Execute(parse.command));
    } catch (const std::exception& e) {
        // A fault of the model, not of the line; say so rather than stop the session.
        answer["error"] = std::string("internal error: ") + e.what();
    }
    return answer;
}

std::string BoardScript::RunToText(std::string_view line) {
    // Lines may hold any bytes; the answer stays valid JSON.
    return Run(line).dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string BoardScript::CheckCells(const BoardScriptCommand& command) const {
    // Seed and new are the two commands that work without a board. This test comes first, so a bad
    // cell sent before new is reported as a missing board.
    if (command.kind != Kind::SEED && command.kind != Kind::NEW && !mBoardManager) {
        return "no board yet: start with new";
    }
    for (const auto& cell : command.cells) {
        if (!OnBoard(cell)) {
            return "cell " + CellText(cell) + " is off the board";
        }
    }
    if (command.kind == Kind::SET) {
        for (const auto& row : command.types) {
            for (int32_t type : row) {
                // Execute casts the type to unsigned, where -1 would turn into 4294967295, so
                // negative values have to be stopped here.
                if (type < 0 || type >= static_cast<int32_t>(GridType::MAX_GRID_TYPES)) {
                    return "type " + std::to_string(type) + " is not a piece type (0 to 8)";
                }
            }
        }
    }
    return {};
}

json BoardScript::Execute(const BoardScriptCommand& command) {
    json out = json::object();
    BoardPacketList packets;
    // Commands that change the board through packets break out to the shared ending; the others
    // fill `out` and return at once.
    switch (command.kind) {
    case Kind::SEED:
        // Affects later draws only; the board in place stays as it is until new or another command
        // changes it.
        engine::Random::InitState(command.seed);
        out["seed"] = command.seed;
        return out;
    case Kind::NEW:
        // The board manager builds the first board as it is constructed, as at start-up.
        mBoardManager.reset();
        // The old manager is already gone, so if this constructor throws there is no board, and
        // later commands are refused until a new succeeds.
        mBoardManager = std::make_unique<BoardManager>();
        return out;
    case Kind::BOARD: {
        int32_t width = 0;
        int32_t height = 0;
        BoardDataArray layout;
        mBoardManager->Mesh().GetBoard(width, height, layout);
        out["types"] = board_json::Types(layout);
        out["objects"] = board_json::Objects(layout);
        out["vertices"] = board_json::Vertices(layout);
        return out;
    }
    case Kind::SET: {
        BoardDataArray board(BOARD_ROWS, BOARD_COLUMNS);
        for (int32_t r = 0; r < BOARD_ROWS; ++r) {
            for (int32_t c = 0; c < BOARD_COLUMNS; ++c) {
                // Rows come first both here and in `types`, the reverse of a cell's column and
                // row.
                board.Set(r, c, BoardData(static_cast<uint32_t>(command.types[r][c]), 0, 0));
            }
        }
        // This call returns its packets, while the other board changes fill the list passed to
        // them.
        packets = mBoardManager->ChangeFullBoard(board);
        break;
    }
    case Kind::SWAP:
        mBoardManager->DoSwap(Point(command.cells[0]), Point(command.cells[1]), packets);
        break;
    case Kind::REMOVE: {
        std::vector<BoardPoint> cells;
        // The cells are passed on in script order, repeats included.
        for (const auto& cell : command.cells) {
            cells.push_back(Point(cell));
        }
        mBoardManager->RemoveIndices(cells, packets);
        break;
    }
    case Kind::SHUFFLE:
        mBoardManager->ShuffleBoard(packets);
        break;
    case Kind::OPTIONS: {
        PossibleDirections directions;
        mBoardManager->GetPotentialSwapOptions(Point(command.cells[0]), directions);
        out["directions"] = directions;
        return out;
    }
    case Kind::PREBLOBS:
        out["count"] = mBoardManager->State().Mesh().GetPreBlobCount();
        return out;
    case Kind::CAGE:
        out["caged"] = mBoardManager->SetCage({command.cells[0][0], command.cells[0][1]});
        return out;
    case Kind::BOSS: {
        BossLevelData boss;
        boss.typeToCage = BOSS_TYPE_TO_CAGE;
        boss.cagedGoalCount = command.goal;
        boss.cageStartPosition = {command.cells[0][0], command.cells[0][1]};
        mBoardManager->InitializeBossBattle(0, boss, packets);
        break;
    }
    }
    // Reached by set, swap, remove, shuffle and boss.
    out["packets"] = board_json::Packets(packets);
    return out;
}
