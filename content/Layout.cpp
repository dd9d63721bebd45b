/*
 * Turns the boxes of the layout header into a list of elements: the four with a real box come
 * first, then the ones that are just named. The list is built anew on each call and returned by
 * value.
 */
#include "content/Layout.h"

#include "board/BoardSize.h"

#include <string>

namespace content {

namespace {

OrbitUI::Element Placed(const std::string& id, const LayoutBox& box, const std::string& art,
                        int rows, int cols) {
    return OrbitUI::Element(id, box.minX, box.minY, box.maxX, box.maxY, art, rows, cols);
}

/// Listed so that a layout file's line for it has an element to name, but left where the scene
/// put it.
OrbitUI::Element Placeholder(const std::string& id) {
    // The art name follows the id, so "score_icon" gets "ui/score_icon"; the four -1 values stand
    // where Placed passes a box.
    return OrbitUI::Element(id, -1, -1, -1, -1, "ui/" + id, 0, -1);
}

} // namespace

std::vector<OrbitUI::Element> BuiltInLayout() {
    std::vector<OrbitUI::Element> list{
        Placed("goals", layout::GOALS, "ui/window", 0, -1),
        Placed("board", layout::BOARD, "", BOARD_ROWS, BOARD_COLUMNS),
        Placed("boosters", layout::BOOSTERS, "ui/window", 0, -1),
        Placed("bg_scene", layout::BACKGROUND_SCENE, "", -1, -1),
    };
    for (const char* id : {"score_popup", "rating_popup", "user_score", "score_top_bar", "score_bg",
                           "score_icon", "score_bottom_bar", "settings_button"}) {
        list.push_back(Placeholder(id));
    }
    // Types count from 1, giving "grid_type_1" to "grid_type_6"; the boss grids below run to 9.
    for (int type = 1; type <= 6; ++type) {
        list.push_back(Placeholder("grid_type_" + std::to_string(type)));
    }
    for (int type = 1; type <= 9; ++type) {
        list.push_back(Placeholder("boss_grid_type_" + std::to_string(type)));
    }
    return list;
}

} // namespace content
