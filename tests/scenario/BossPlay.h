#pragma once

// Finding the swipes that win a boss level: break the cage, then bring the animal down.

#include "BoardSearch.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

namespace scenario {

/// Piece types 6 to 8 are the animals.
inline constexpr int FIRST_ANIMAL = 6;
inline constexpr int LAST_ANIMAL = 8;

/// The cells of the lines of three or more through `cell` (colours only; animals never match).
inline std::vector<Cell> LinesThrough(const TypeGrid& types, Cell cell) {
    std::vector<Cell> cleared;
    const int rows = static_cast<int>(types.size());
    const int columns = static_cast<int>(types[0].size());
    const int type = types[cell.row][cell.column];
    if (type < 0 || type > 5) {
        return cleared;
    }
    for (const auto& [dc, dr] : {std::pair{1, 0}, std::pair{0, 1}}) {
        std::vector<Cell> line{cell};
        for (int sign : {-1, 1}) {
            for (int c = cell.column + sign * dc, r = cell.row + sign * dr;
                 c >= 0 && r >= 0 && c < columns && r < rows && types[r][c] == type;
                 c += sign * dc, r += sign * dr) {
                line.push_back({c, r});
            }
        }
        if (line.size() >= 3) {
            cleared.insert(cleared.end(), line.begin(), line.end());
        }
    }
    return cleared;
}

struct BossSwipe {
    Cell from;
    Cell to;
};

/// The swipe that best serves the rescue: while caged, one that clears a cell next to the cage;
/// then one that moves the animal down, else one that clears below it in its column, else any.
inline std::optional<BossSwipe> RescueSwipe(const TypeGrid& types, Cell animal, bool caged) {
    std::optional<BossSwipe> best;
    int bestScore = -1;
    const int rows = static_cast<int>(types.size());
    const int columns = static_cast<int>(types[0].size());
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            for (const auto& [dc, dr] : {std::pair{1, 0}, std::pair{0, 1}}) {
                const Cell a{column, row};
                const Cell b{column + dc, row + dr};
                if (b.column >= columns || b.row >= rows ||
                    (caged && (a == animal || b == animal))) {
                    continue;
                }
                TypeGrid swapped = types;
                std::swap(swapped[a.row][a.column], swapped[b.row][b.column]);
                std::vector<Cell> cleared = LinesThrough(swapped, a);
                const std::vector<Cell> more = LinesThrough(swapped, b);
                cleared.insert(cleared.end(), more.begin(), more.end());
                if (cleared.empty()) {
                    continue;
                }
                int score = 0;
                for (const Cell& c : cleared) {
                    const int dx = std::abs(c.column - animal.column);
                    const int dy = std::abs(c.row - animal.row);
                    if (caged && dx + dy == 1) {
                        score = std::max(score, 3);
                    }
                    if (!caged && c.column == animal.column && c.row < animal.row) {
                        score = std::max(score, 1);
                    }
                }
                if (!caged && (a == animal || b == animal) && a.column == b.column) {
                    score = 2;
                }
                if (score > bestScore) {
                    bestScore = score;
                    // The finger moves the animal down when it is one of the two.
                    best = b == animal ? BossSwipe{b, a} : BossSwipe{a, b};
                }
            }
        }
    }
    return best;
}

/// The lowest animal on the board, if any.
inline std::optional<Cell> FindAnimal(const TypeGrid& types) {
    for (int row = 0; row < static_cast<int>(types.size()); ++row) {
        for (int column = 0; column < static_cast<int>(types[row].size()); ++column) {
            const int type = types[row][column];
            if (type >= FIRST_ANIMAL && type <= LAST_ANIMAL) {
                return Cell{column, row};
            }
        }
    }
    return std::nullopt;
}

} // namespace scenario
