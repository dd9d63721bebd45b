#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// One line of an orbit-board script, read but not yet run.
struct BoardScriptCommand {
    enum class Kind { SEED, NEW, BOARD, SET, SWAP, REMOVE, SHUFFLE, OPTIONS, PREBLOBS, CAGE, BOSS };
    static constexpr int32_t SIZE = 7;
    using Cell = std::array<int32_t, 2>;

    Kind kind = Kind::BOARD;
    /// The command word as written (what the answer echoes as "cmd").
    std::string word;
    uint64_t seed = 0;
    /// swap: the two cells; remove: every listed cell; options, cage, boss: the one cell.
    std::vector<Cell> cells;
    /// set: types by [row][column], row 0 the bottom row.
    std::array<std::array<int32_t, SIZE>, SIZE> types{};
    /// boss: how many animals the battle makes.
    int32_t goal = 0;
};

/// Either a command or the reason the line cannot be one; word is filled in both cases.
struct BoardScriptParse {
    BoardScriptCommand command;
    std::string error;
    bool Ok() const { return error.empty(); }
};

/// Reads one script line (without its line feed; a trailing carriage return is ignored).
/// Syntax only: whether cells lie on the board is for the runner to judge.
BoardScriptParse ParseBoardScriptLine(std::string_view line);
