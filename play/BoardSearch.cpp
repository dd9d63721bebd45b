/*
 * Searches a snapshot of the board for a swap of two neighbouring cells that either completes a
 * line or completes none. ModelTypes copies the board into a plain grid of type numbers; both
 * finders walk such a grid through FirstSwipe, make each swap on a copy and test it with
 * LineThrough. A result holds only while the board still matches the snapshot.
 */
#include "play/BoardSearch.h"

#include "board/BoardData.h"
#include "board/BoardManager.h"
#include "matching/MatchingMesh.h"
#include "play/ScenarioGame.h"

namespace scenario {

namespace {

// Column comes first, so these are one step right and one step down. LineThrough gets the opposite
// directions from its sign, FirstSwipe by reversing the pair.
constexpr std::array<Cell, 2> STEPS = {Cell{1, 0}, Cell{0, 1}};
constexpr int NORMAL_COLOURS = 6;

bool Inside(const TypeGrid& types, Cell cell) {
    return cell.row >= 0 && cell.row < static_cast<int>(types.size()) && cell.column >= 0 &&
           cell.column < static_cast<int>(types[cell.row].size());
}

/// The other cells of the longest line of `at`'s colour through `at` (three or more), else none.
std::vector<Cell> LineThrough(const TypeGrid& types, Cell at) {
    const int type = types[at.row][at.column];
    // Without this, neighbouring empty cells, all -1, would count as a line.
    if (type < 0 || type >= NORMAL_COLOURS) {
        return {};
    }
    std::vector<Cell> best;
    for (const Cell step : STEPS) {
        std::vector<Cell> line;
        for (int sign : {-1, 1}) {
            for (Cell c{at.column + sign * step.column, at.row + sign * step.row};
                 Inside(types, c) && types[c.row][c.column] == type;
                 c = {c.column + sign * step.column, c.row + sign * step.row}) {
                line.push_back(c);
            }
        }
        // `at` itself is not in `line`, so two others make a line of three. On equal lengths the
        // horizontal line stays, as it is tried first.
        if (line.size() >= 2 && line.size() > best.size()) {
            best = line;
        }
    }
    return best;
}

TypeGrid Swapped(TypeGrid types, Cell a, Cell b) {
    std::swap(types[a.row][a.column], types[b.row][b.column]);
    return types;
}

template <class Accept>
std::optional<SwipeChoice> FirstSwipe(const TypeGrid& types, Accept accept) {
    for (int row = 0; row < static_cast<int>(types.size()); ++row) {
        for (int column = 0; column < static_cast<int>(types[row].size()); ++column) {
            for (const Cell step : STEPS) {
                const Cell from{column, row};
                const Cell to{column + step.column, row + step.row};
                if (!Inside(types, to)) {
                    continue;
                }
                if (std::optional<SwipeChoice> choice = accept(from, to)) {
                    return choice;
                }
                // The order matters to an `accept` that tests only the cell swiped to, as
                // FindMatchingSwipe does.
                if (std::optional<SwipeChoice> choice = accept(to, from)) {
                    return choice;
                }
            }
        }
    }
    return std::nullopt;
}

} // namespace

TypeGrid ModelTypes(const ScenarioGame& game) {
    const BoardDataArray& board = game.Board().Mesh().Board();
    // Cells for which the board returns no data keep -1.
    TypeGrid types(board.Rows(), std::vector<int>(board.Columns(), -1));
    for (int row = 0; row < board.Rows(); ++row) {
        for (int column = 0; column < board.Columns(); ++column) {
            if (const BoardData* data = board.Get(row, column)) {
                types[row][column] = static_cast<int>(data->type);
            }
        }
    }
    return types;
}

std::optional<SwipeChoice> FindMatchingSwipe(const TypeGrid& types) {
    return FirstSwipe(types, [&](Cell from, Cell to) -> std::optional<SwipeChoice> {
        // Swapping equal types changes nothing, so a line already there would pass for a new one.
        if (types[from.row][from.column] == types[to.row][to.column]) {
            return std::nullopt;
        }
        std::vector<Cell> partners = LineThrough(Swapped(types, from, to), to);
        if (partners.empty()) {
            return std::nullopt;
        }
        return SwipeChoice{from, to, partners};
    });
}

std::optional<SwipeChoice> FindDeadSwipe(const TypeGrid& types) {
    return FirstSwipe(types, [&](Cell from, Cell to) -> std::optional<SwipeChoice> {
        if (types[from.row][from.column] == types[to.row][to.column]) {
            return std::nullopt;
        }
        const TypeGrid after = Swapped(types, from, to);
        // Both ends are tested because the piece pushed back to `from` can complete a line too.
        if (!LineThrough(after, from).empty() || !LineThrough(after, to).empty()) {
            return std::nullopt;
        }
        return SwipeChoice{from, to, {}};
    });
}

} // namespace scenario
