#pragma once

#include <cstdint>
#include <optional>
#include <vector>

/// Shape of the board; square is the only one.
enum class BoardManagerConverterType : int32_t { SQUARE = 0 };

/// How piece types are drawn.
enum class BoardManagerTypeGenerator : int32_t { RANDOM = 0, RANDOM_SPECIAL_MAX_1 = 1 };

/// The converter's set-up values in one record.
struct GameConverterInitializer {
    BoardManagerConverterType mBoardType = BoardManagerConverterType::SQUARE;
    BoardManagerTypeGenerator mGeneratorMethod = BoardManagerTypeGenerator::RANDOM;
    int32_t mNumBasicTypes = 6;
    /// Absent when there are none.
    std::optional<std::vector<int32_t>> mSpecialTypes;
};
