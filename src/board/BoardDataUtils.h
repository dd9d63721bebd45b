#pragma once

#include <cstdint>
#include <string_view>

#include "board/BoardData.h"

/// Reads a board written as text: a header "width,height", then one line of comma-separated type
/// numbers per row, bottom row first. What cannot be read is left empty and logged.
class BoardDataUtils {
public:
    /// Larger headers are refused: no board of this game comes near it, and it bounds memory.
    static constexpr int32_t MAX_SIDE = 64;

    static BoardDataArray ParseTypesIntoBoardData(std::string_view type_data);

    /// Reads the header line into mWidth/mHeight and returns an array of empty entries
    /// (an empty array when the header is not two sizes).
    BoardDataArray ParseShape(std::string_view shape);
    /// Fills row row_to_fill from one data line; false when the line is ignored.
    bool ParseRow(std::string_view row, BoardDataArray& board_data, int32_t row_to_fill) const;

    int32_t mWidth = 0;
    int32_t mHeight = 0;
};
