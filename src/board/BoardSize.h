#pragma once

#include <cstdint>

/// The board is always 7 columns by 7 rows; the game manager's columns/rows agree with these.
constexpr int32_t BOARD_COLUMNS = 7;
constexpr int32_t BOARD_ROWS = 7;
