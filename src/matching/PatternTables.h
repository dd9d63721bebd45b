#pragma once

#include "board/BoardSize.h"

#include <array>
#include <cstdint>

/// The fixed pattern tables of the 7 x 7 board, built at compile time by the same rules the
/// recogniser's Construct functions apply to a live mesh (a test checks that both agree), plus
/// indexes over them that let the hot paths visit only what can matter.
namespace PatternTables {

constexpr int32_t CELLS = BOARD_COLUMNS * BOARD_ROWS;
constexpr int32_t BLOB_COUNT = 70;
constexpr int32_t PRE_BLOB_COUNT = 472;
constexpr int32_t PRE_BLOB_WORDS = (PRE_BLOB_COUNT + 63) / 64;

constexpr int32_t LEFT = 0, RIGHT = 1, UP = 2, DOWN = 3;
constexpr int32_t PRIMARY[2] = {LEFT, DOWN};
constexpr int32_t SECONDARY[2] = {RIGHT, UP};
constexpr int32_t ORIENTATION_DIRECTION[2][2] = {{LEFT, RIGHT}, {DOWN, UP}};

constexpr int32_t Neighbour(int32_t v, int32_t direction) {
    if (v < 0) {
        return -1;
    }
    int32_t column = v % BOARD_COLUMNS;
    int32_t row = v / BOARD_COLUMNS;
    switch (direction) {
    case LEFT:
        return column > 0 ? v - 1 : -1;
    case RIGHT:
        return column < BOARD_COLUMNS - 1 ? v + 1 : -1;
    case UP:
        return row < BOARD_ROWS - 1 ? v + BOARD_COLUMNS : -1;
    default:
        return row > 0 ? v - BOARD_COLUMNS : -1;
    }
}

constexpr uint64_t Pattern(int32_t a, int32_t b, int32_t c) {
    return (uint64_t{1} << a) | (uint64_t{1} << b) | (uint64_t{1} << c);
}

/// A pre-blob with the swap that completes it: the piece on mover goes to target.
struct PreBlobEntry {
    uint64_t pattern = 0;
    int32_t mover = -1;
    int32_t target = -1;
};

constexpr std::array<uint64_t, BLOB_COUNT> BuildBlobs() {
    std::array<uint64_t, BLOB_COUNT> table{};
    int32_t n = 0;
    for (int32_t i = 0; i < CELLS; ++i) {
        for (int32_t o = 0; o < 2; ++o) {
            int32_t a = Neighbour(i, PRIMARY[o]);
            int32_t b = Neighbour(a, PRIMARY[o]);
            if (a >= 0 && b >= 0) {
                table[n++] = Pattern(i, a, b);
            }
        }
    }
    return table;
}

constexpr std::array<PreBlobEntry, PRE_BLOB_COUNT> BuildPreBlobEntries() {
    std::array<PreBlobEntry, PRE_BLOB_COUNT> table{};
    int32_t n = 0;
    auto add = [&](int32_t x, int32_t y, int32_t mover, int32_t target) {
        table[n++] = PreBlobEntry{Pattern(x, y, mover), mover, target};
    };
    for (int32_t i = 0; i < CELLS; ++i) {
        for (int32_t o = 0; o < 2; ++o) {
            int32_t p = PRIMARY[o];
            int32_t s = SECONDARY[o];
            const int32_t* q = ORIENTATION_DIRECTION[1 - o];
            int32_t a = Neighbour(i, p);
            if (a < 0) {
                continue;
            }
            // Beyond the pair on a's side, then on i's side: a third piece next to that cell.
            int32_t b = Neighbour(a, p);
            if (b >= 0) {
                for (int32_t e : {p, q[0], q[1]}) {
                    if (int32_t c = Neighbour(b, e); c >= 0) {
                        add(i, a, c, b);
                    }
                }
            }
            int32_t bb = Neighbour(i, s);
            if (bb >= 0) {
                for (int32_t e : {s, q[0], q[1]}) {
                    if (int32_t c = Neighbour(bb, e); c >= 0) {
                        add(i, a, c, bb);
                    }
                }
            }
            // Two pieces with a gap at a, the third next to the gap.
            if (b >= 0) {
                for (int32_t e : {q[0], q[1]}) {
                    if (int32_t c = Neighbour(a, e); c >= 0) {
                        add(i, b, c, a);
                    }
                }
            }
        }
    }
    return table;
}

constexpr std::array<PreBlobEntry, PRE_BLOB_COUNT> PRE_BLOB_ENTRIES = BuildPreBlobEntries();
constexpr std::array<uint64_t, BLOB_COUNT> BLOBS = BuildBlobs();

constexpr std::array<uint64_t, PRE_BLOB_COUNT> BuildPreBlobs() {
    std::array<uint64_t, PRE_BLOB_COUNT> table{};
    for (int32_t n = 0; n < PRE_BLOB_COUNT; ++n) {
        table[n] = PRE_BLOB_ENTRIES[n].pattern;
    }
    return table;
}
constexpr std::array<uint64_t, PRE_BLOB_COUNT> PRE_BLOBS = BuildPreBlobs();

/// Bit n of entry v is set when PRE_BLOBS[n] contains vertex v: the fill visits only the patterns
/// through vacated cells, in table order.
using PreBlobSet = std::array<uint64_t, PRE_BLOB_WORDS>;
constexpr std::array<PreBlobSet, 64> BuildPreBlobsByVertex() {
    std::array<PreBlobSet, 64> index{};
    for (int32_t n = 0; n < PRE_BLOB_COUNT; ++n) {
        for (int32_t v = 0; v < CELLS; ++v) {
            if ((PRE_BLOBS[n] >> v) & 1u) {
                index[v][n / 64] |= uint64_t{1} << (n % 64);
            }
        }
    }
    return index;
}
constexpr std::array<PreBlobSet, 64> PRE_BLOBS_BY_VERTEX = BuildPreBlobsByVertex();

/// Entry v is the union of the cells of every pattern through vertex v.
constexpr std::array<uint64_t, 64> BuildPreBlobReach() {
    std::array<uint64_t, 64> reach{};
    for (int32_t n = 0; n < PRE_BLOB_COUNT; ++n) {
        for (int32_t v = 0; v < CELLS; ++v) {
            if ((PRE_BLOBS[n] >> v) & 1u) {
                reach[v] |= PRE_BLOBS[n];
            }
        }
    }
    return reach;
}
constexpr std::array<uint64_t, 64> PRE_BLOB_REACH = BuildPreBlobReach();

/// Every table entry is a translate of a few shapes. A shape lists offsets from its lowest cell
/// and the set of lowest cells where it fits, so one shift-and-mask test covers all of them.
struct Shape {
    int32_t offset[4] = {0, 0, 0, 0};
    uint64_t anchors = 0;
};
constexpr int32_t MAX_SHAPES = 64;
struct ShapeList {
    std::array<Shape, MAX_SHAPES> shapes{};
    int32_t count = 0;
};

constexpr int32_t LowestBit(uint64_t bits) {
    int32_t n = 0;
    while (((bits >> n) & 1u) == 0) {
        ++n;
    }
    return n;
}

constexpr void AddShape(ShapeList& list, const int32_t (&cells)[4], int32_t cellCount) {
    int32_t anchor = cells[0];
    for (int32_t k = 1; k < cellCount; ++k) {
        anchor = cells[k] < anchor ? cells[k] : anchor;
    }
    Shape shape;
    for (int32_t k = 0; k < cellCount; ++k) {
        shape.offset[k] = cells[k] - anchor;
    }
    for (int32_t s = 0; s < list.count; ++s) {
        bool same = true;
        for (int32_t k = 0; k < 4; ++k) {
            same = same && list.shapes[s].offset[k] == shape.offset[k];
        }
        if (same) {
            list.shapes[s].anchors |= uint64_t{1} << anchor;
            return;
        }
    }
    shape.anchors = uint64_t{1} << anchor;
    list.shapes[list.count++] = shape;
}

/// Pre-blob triples as shapes of three cells (offsets 0 < a < b).
constexpr ShapeList BuildCountShapes() {
    ShapeList list;
    for (const PreBlobEntry& entry : PRE_BLOB_ENTRIES) {
        int32_t cells[4] = {0, 0, 0, 0};
        uint64_t bits = entry.pattern;
        for (int32_t k = 0; k < 3; ++k) {
            cells[k] = LowestBit(bits);
            bits &= bits - 1;
        }
        cells[3] = cells[0];
        AddShape(list, cells, 4);
    }
    return list;
}

/// Pre-blobs with their completing swap: offsets of the two resting cells, the mover and the
/// target.
constexpr ShapeList BuildSwapShapes() {
    ShapeList list;
    for (const PreBlobEntry& entry : PRE_BLOB_ENTRIES) {
        uint64_t rest = entry.pattern & ~(uint64_t{1} << entry.mover);
        int32_t first = LowestBit(rest);
        rest &= rest - 1;
        int32_t cells[4] = {first, LowestBit(rest), entry.mover, entry.target};
        AddShape(list, cells, 4);
    }
    return list;
}

constexpr ShapeList COUNT_SHAPES = BuildCountShapes();
constexpr ShapeList SWAP_SHAPES = BuildSwapShapes();

constexpr int32_t ShapeAnchorTotal(const ShapeList& list) {
    int32_t total = 0;
    for (int32_t s = 0; s < list.count; ++s) {
        for (int32_t n = 0; n < 64; ++n) {
            total += static_cast<int32_t>((list.shapes[s].anchors >> n) & 1u);
        }
    }
    return total;
}
// Two equal triples would share a shape and an anchor; a full count proves there are none, which
// is what makes counting by shapes exact.
static_assert(ShapeAnchorTotal(COUNT_SHAPES) == PRE_BLOB_COUNT);
static_assert(ShapeAnchorTotal(SWAP_SHAPES) == PRE_BLOB_COUNT);

} // namespace PatternTables
