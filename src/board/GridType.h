#pragma once

#include <cstdint>

/// The type of a piece. The six normal colours come first; the boss specials (animals) follow and
/// match only pieces of their own type.
enum class GridType : int32_t {
    YELLOW = 0,
    BLUE = 1,
    RED = 2,
    GREEN = 3,
    GREY = 4,
    CYAN = 5,
    BOSS_SPECIAL_WHITE = 6,
    MAX_NORMAL_TYPES = 6,
    BOSS_SPECIAL_MAGENTA = 7,
    BOSS_SPECIAL_BLACK = 8,
    MAX_GRID_TYPES = 9,
};
