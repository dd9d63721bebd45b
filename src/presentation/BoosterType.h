#pragma once

#include <cstdint>

/// What a booster clears. Only the kinds below MAX_BOOSTER_TYPE are earned, saved and usable;
/// the later values are never produced.
enum class BoosterType : int32_t {
    ROW = 0,
    COL = 1,
    ALL_OF_TYPE = 2,
    MAX_BOOSTER_TYPE = 3,
    ROW_DOUBLE = 4,
    COL_DOUBLE = 5,
    BOMB_2x2 = 6,
    BOMB_3x3 = 7,
};

inline constexpr int MAX_BOOSTER_TYPE = static_cast<int>(BoosterType::MAX_BOOSTER_TYPE);
