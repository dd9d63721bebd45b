#pragma once

#include "board/BoardPieceMoves.h"

#include <array>
#include <cstdint>

/// What one boss level asks of the board: which type the animals take, how many of them to
/// rescue, where the first one starts, and the two swaps its tutorial asks for.
struct BossLevelData {
    int32_t typeToCage = 7;
    int32_t cagedGoalCount = 0;
    CellIndex cageStartPosition = OFF_BOARD_CELL;
    bool isTutorialRequest = false;
    std::array<CellIndex, 2> swapToBreakCage = {OFF_BOARD_CELL, OFF_BOARD_CELL};
    std::array<CellIndex, 2> swapToDropAnimal = {OFF_BOARD_CELL, OFF_BOARD_CELL};
};
