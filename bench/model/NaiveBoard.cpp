/*
 * Plays the matching game on a plain array of cells, without any index or cache, as a baseline for
 * the mesh engine. Nearly everything rests on MarkLines, which scans the whole board: Settle uses
 * it to clear lines until none is left, and a swap is judged by making it, scanning, and undoing
 * it. The swap tests expect a settled board, because a line already present would make any swap of
 * two different pieces look valid.
 */
#include "model/NaiveBoard.h"

#include <utility>

NaiveBoard::NaiveBoard(uint64_t seed) : mRandom(seed) {
    mCells.fill(EMPTY);
}

// Directions are 0 for column - 1, 1 for column + 1, 2 for row + 1 and otherwise row - 1; -1 means
// off the board. On a side of 7, cell 13 is column 6 of row 1, so direction 1 gives -1 and
// direction 2 gives 20.
int32_t NaiveBoard::Neighbour(int32_t cell, int32_t direction) {
    int32_t column = cell % SIDE;
    int32_t row = cell / SIDE;
    switch (direction) {
    case 0:
        return column > 0 ? cell - 1 : -1;
    case 1:
        return column < SIDE - 1 ? cell + 1 : -1;
    case 2:
        return row < SIDE - 1 ? cell + SIDE : -1;
    default:
        return row > 0 ? cell - SIDE : -1;
    }
}

void NaiveBoard::NewBoard() {
    mCells.fill(EMPTY);
    Fill();
    Settle();
}

bool NaiveBoard::MarkLines(Marks& marks) const {
    marks.fill(false);
    bool any = false;
    for (int32_t line = 0; line < SIDE; ++line) {
        for (int32_t pass = 0; pass < 2; ++pass) {
            // pass 0 walks row `line`, pass 1 walks column `line`
            auto at = [&](int32_t k) { return pass == 0 ? line * SIDE + k : k * SIDE + line; };
            int32_t start = 0;
            // k runs one past the end so that a run touching the border is closed too; the bounds
            // test comes first, so that cell is never read. Types 2 2 2 5 close a run at k = 3
            // with length 3, marking positions 0 to 2.
            for (int32_t k = 1; k <= SIDE; ++k) {
                if (k < SIDE && mCells[at(k)] == mCells[at(start)]) {
                    continue;
                }
                if (k - start >= 3 && mCells[at(start)] != EMPTY) {
                    for (int32_t m = start; m < k; ++m) {
                        marks[at(m)] = true;
                    }
                    any = true;
                }
                start = k;
            }
        }
    }
    return any;
}

void NaiveBoard::Fall() {
    for (int32_t column = 0; column < SIDE; ++column) {
        int32_t write = 0;
        for (int32_t row = 0; row < SIDE; ++row) {
            int8_t type = mCells[row * SIDE + column];
            if (type != EMPTY) {
                // Emptied before the write, because a piece that does not move has the same source
                // and target and would otherwise be erased.
                mCells[row * SIDE + column] = EMPTY;
                mCells[write++ * SIDE + column] = type;
            }
        }
    }
}

void NaiveBoard::Fill() {
    for (auto& cell : mCells) {
        if (cell == EMPTY) {
            cell = static_cast<int8_t>(mRandom.Range(0, TYPES));
        }
    }
}

void NaiveBoard::Settle() {
    Marks marks;
    while (MarkLines(marks)) {
        // Cells are emptied only after the whole scan, so a piece shared by a row and a column
        // counts for both lines.
        for (int32_t cell = 0; cell < CELLS; ++cell) {
            if (marks[cell]) {
                mCells[cell] = EMPTY;
            }
        }
        Fall();
        Fill();
    }
}

bool NaiveBoard::SwapMakesLine(int32_t a, int32_t b) {
    if (a < 0 || b < 0 || mCells[a] == mCells[b]) {
        return false;
    }
    Marks marks;
    std::swap(mCells[a], mCells[b]);
    bool line = MarkLines(marks);
    std::swap(mCells[a], mCells[b]);
    return line;
}

bool NaiveBoard::Turn(int32_t a, int32_t b) {
    if (!SwapMakesLine(a, b)) {
        return false;
    }
    std::swap(mCells[a], mCells[b]);
    Settle();
    return true;
}

bool NaiveBoard::AnySwapPossible() {
    for (int32_t cell = 0; cell < CELLS; ++cell) {
        // Right and up cover each neighbouring pair once.
        for (int32_t direction : {1, 2}) {
            if (SwapMakesLine(cell, Neighbour(cell, direction))) {
                return true;
            }
        }
    }
    return false;
}

void NaiveBoard::GetSwapOptions(int32_t cell, SwapOptions& options) {
    Marks marks;
    for (int32_t direction = 0; direction < 4; ++direction) {
        // Set before the skip below, so a direction without a swap reports zero cells.
        options.count[direction] = 0;
        int32_t other = Neighbour(cell, direction);
        if (other < 0 || mCells[cell] == mCells[other]) {
            continue;
        }
        std::swap(mCells[cell], mCells[other]);
        if (MarkLines(marks)) {
            for (int32_t k = 0; k < CELLS; ++k) {
                // The cell the piece moves to is left out; the others in any line are listed by
                // rising index.
                if (marks[k] && k != other) {
                    options.cells[direction][options.count[direction]++] = static_cast<int8_t>(k);
                }
            }
        }
        std::swap(mCells[cell], mCells[other]);
    }
}
