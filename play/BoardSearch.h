#pragma once

#include <array>
#include <optional>
#include <vector>

namespace scenario {

class ScenarioGame;

/// A board of piece types, [row][column], row 0 at the bottom.
using TypeGrid = std::vector<std::vector<int>>;

struct Cell {
    int column = 0;
    int row = 0;
    bool operator==(const Cell&) const = default;
};

/// A swipe from one cell onto its neighbour, with the cells of the line it makes that hold
/// other pieces than the moved one (their places before the swap).
struct SwipeChoice {
    Cell from;
    Cell to;
    std::vector<Cell> partners;
};

/// The types the game's board holds now.
TypeGrid ModelTypes(const ScenarioGame& game);

/// The first swipe (bottom row first, then left to right, right before up) that lines up three
/// or more of a colour through the piece moved by the finger.
std::optional<SwipeChoice> FindMatchingSwipe(const TypeGrid& types);
/// The first swipe of two different colours that lines up nothing at either cell.
std::optional<SwipeChoice> FindDeadSwipe(const TypeGrid& types);

} // namespace scenario
