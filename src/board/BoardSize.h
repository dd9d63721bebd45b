#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

/// The board is always 7 columns by 7 rows; the game manager's columns/rows agree with these.
constexpr int32_t BOARD_COLUMNS = 7;
constexpr int32_t BOARD_ROWS = 7;

/// Makes room for needed entries in a list that is written again turn after turn. One that has
/// to grow takes room for a whole board of cells at once, so it grows at most once.
template <class T> void ReserveBoardRoom(std::vector<T>& list, size_t needed, size_t cells) {
    if (list.capacity() < needed) {
        list.reserve(std::max(needed, cells));
    }
}
