#pragma once

#include <array>
#include <cstdint>

/// A cell as (x = column, y = row); {-1, -1} is a position off the board.
using CellIndex = std::array<int32_t, 2>;

constexpr CellIndex OFF_BOARD_CELL = {-1, -1};

/// One piece's movement within an animation step, with the types read from the board when the
/// step was written (-1 for an empty cell or a position off the board).
class BoardPieceMoves {
public:
    BoardPieceMoves() = default;
    BoardPieceMoves(const CellIndex& s, int32_t s_type, const CellIndex& e, int32_t e_type)
        : mStart(s), mEnd(e), mStartType(s_type), mEndType(e_type) {}

    bool operator==(const BoardPieceMoves&) const = default;

    CellIndex mStart = OFF_BOARD_CELL;
    CellIndex mEnd = OFF_BOARD_CELL;
    int32_t mStartType = -1;
    int32_t mEndType = -1;
};
