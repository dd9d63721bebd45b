#pragma once

#include <array>
#include <cstdint>

#include "board/GridType.h"

/// Static helpers over GridType.
class GridTypeList {
public:
    /// The six normal colours in ascending order; the board manager copies it as its fill types.
    /// A constant so that it is ready before any other static needs it.
    static constexpr std::array<GridType, 6> NORMAL_TYPES = {
        GridType::YELLOW, GridType::BLUE, GridType::RED,
        GridType::GREEN,  GridType::GREY, GridType::CYAN,
    };

    static constexpr int32_t AsInt(GridType type) { return static_cast<int32_t>(type); }
    /// Only the boss specials can be caged.
    static constexpr bool IsCageable(GridType type) {
        return IsCageable(static_cast<int64_t>(type));
    }
    static constexpr bool IsCageable(int64_t type) {
        return type >= AsInt(GridType::BOSS_SPECIAL_WHITE) &&
               type < AsInt(GridType::MAX_GRID_TYPES);
    }
};
