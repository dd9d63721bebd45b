#pragma once

#include <array>
#include <cstdint>
#include <vector>

/// The rule parameters of a level, as a record. The level flow applies its rules itself, so
/// nothing fills or reads this yet.
struct Rules {
    using Point = std::array<float, 2>;

    int32_t board_match_count_minimum = 0;
    int32_t board_rows = 0;
    int32_t board_columns = 0;
    int32_t board_extra_pieces = 0;
    int32_t board_fill_function_type = 0;
    std::vector<Point> board_indices_for_fill_positions;
    std::vector<Point> board_indices_for_special_elimination;
    int32_t goal_maximum_types = 0;
    int32_t goal_minimum_types = 0;
    int32_t goal_maximum_value = 0;
    int32_t goal_minimum_value = 0;
    int32_t goal_maximum_moves = 0;
    int32_t goal_reward_function_for_leftover_moves = 0;
    std::vector<int32_t> score_multipliers_per_number_matched;
    std::vector<int32_t> booster_available_interactions;
};
