#pragma once

#include <cstdint>

/// Shape of one cleared group of pieces. An L of five is reported as T_5, so L_5 is never returned
/// by the classification; it keeps its value for whoever stores or indexes by these numbers.
enum class MatchType : int32_t {
    THREE = 0,
    HORIZONTAL_4 = 1,
    HORIZONTAL_5 = 2,
    VERTICAL_4 = 3,
    VERTICAL_5 = 4,
    L_5 = 5,
    T_5 = 6,
    T_6 = 7,
    T_7 = 8,
    MAX_MATCH_TYPES = 9,
};

const char* MatchTypeName(MatchType type);
