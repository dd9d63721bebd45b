/*
 * Wraps each measured operation in a C function that counts its call and then forwards to the mesh
 * or naive engine. The wrappers hand back the engine's answer or a small number taken from it,
 * which gives the benchmarks a result to keep alive. Two reference versions that scan the whole
 * pattern table live here as well, one for counting pre-blobs and one for choosing a fill. The
 * call counts are kept in one array indexed by Kind and are printed when the program exits.
 */
#include "model/Measured.h"

#include <cstdio>
#include <cstdlib>

#include "board/GridTypeList.h"
#include "engine/Random.h"

namespace measured {
namespace {
// Indexed by Kind, so the order must follow the enum exactly. A name left out would shift those
// after it and leave a null pointer at the end.
const char* const NAMES[KIND_COUNT] = {
    "orbit_measure_mesh_turn",          "orbit_measure_naive_turn",
    "orbit_measure_mesh_any_swap",      "orbit_measure_naive_any_swap",
    "orbit_measure_preblob_count",      "orbit_measure_preblob_table_scan",
    "orbit_measure_fill_indexed",       "orbit_measure_fill_table_scan",
    "orbit_measure_naive_swap_options", "orbit_measure_board_turn",
    "orbit_measure_board_swap_options", "orbit_measure_board_turn_and_stuck_check",
    "orbit_measure_board_stuck_check",
};
uint64_t sCalls[KIND_COUNT] = {};

// The destructor of this static object runs at normal program exit, after the benchmarks have
// finished. Setting the variable is enough, even to an empty value. Kinds that were never called
// are left out.
struct Printer {
    ~Printer() {
        if (std::getenv("ORBIT_BENCH_CALLS") == nullptr) {
            return;
        }
        for (int32_t k = 0; k < KIND_COUNT; ++k) {
            if (sCalls[k] != 0) {
                std::fprintf(stderr, "calls %s %llu\n", NAMES[k],
                             static_cast<unsigned long long>(sCalls[k]));
            }
        }
    }
} sPrinter;

// Built on the first call, not at start-up, so it does not depend on NORMAL_TYPES being
// initialised before this file's statics.
const std::vector<GridType>& Bag() {
    static const std::vector<GridType> bag(GridTypeList::NORMAL_TYPES.begin(),
                                           GridTypeList::NORMAL_TYPES.end());
    return bag;
}
} // namespace

void Count(Kind kind) {
    ++sCalls[kind];
}

int32_t FillByTableScan(const MatchingMesh& mesh) {
    // As the rules read: every bag type's partial list from the whole table, then the first entry
    // of the first type with one (blobs allowed, as in a turn's fills), then random cells.
    const MatchingPatternRecognition& pattern = mesh.mPattern;
    MatchingPatternRecognition::TypeAssignment assignment;
    assignment.fill(MatchingMesh::NONE);
    auto lists = pattern.GetPartialPreBlobPatternsByType(Bag());
    int32_t count = static_cast<int32_t>(Bag().size());
    // The search starts at a random type and wraps round, so the first type in the bag is not
    // always favoured. With six types and k = 4 the order is 4, 5, 0, 1, 2, 3.
    int32_t k = engine::Random::Range(0, count - 1);
    for (int32_t i = 0; i < count; ++i) {
        int32_t b = (i + k) % count;
        if (lists[b].empty()) {
            continue;
        }
        // A partial pattern also covers cells that already hold the type. The mask leaves only the
        // empty ones, so no standing piece is given a new type.
        for (int32_t v : pattern.patternToVertexIDs(lists[b].front() & pattern.mBitNone)) {
            assignment[v] = static_cast<int32_t>(Bag()[b]);
        }
        break;
    }
    for (int32_t v = 0; v < mesh.vertexCount; ++v) {
        // Gaps outside the chosen pattern, or all gaps if no type had one, each get their own
        // random draw.
        if (mesh.isVacant(v) && assignment[v] == MatchingMesh::NONE) {
            assignment[v] = static_cast<int32_t>(Bag()[engine::Random::Range(0, count - 1)]);
        }
    }
    // One entry is enough to give the caller a result that depends on the work.
    return assignment[0];
}
} // namespace measured

extern "C" {

// The count is taken inside the function, so its small cost is part of what callgrind collects for
// every wrapper alike.
__attribute__((noinline)) bool orbit_measure_mesh_turn(MeshTurn* turn, int32_t vertex,
                                                       int32_t direction) {
    measured::Count(measured::MESH_TURN);
    return turn->Turn(vertex, direction);
}

__attribute__((noinline)) bool orbit_measure_naive_turn(NaiveBoard* board, int32_t a, int32_t b) {
    measured::Count(measured::NAIVE_TURN);
    return board->Turn(a, b);
}

__attribute__((noinline)) bool orbit_measure_mesh_any_swap(const MatchingMesh* mesh) {
    measured::Count(measured::MESH_ANY_SWAP);
    return mesh->AnySwapPossible();
}

__attribute__((noinline)) bool orbit_measure_naive_any_swap(NaiveBoard* board) {
    measured::Count(measured::NAIVE_ANY_SWAP);
    return board->AnySwapPossible();
}

__attribute__((noinline)) int32_t orbit_measure_preblob_count(const MatchingMesh* mesh) {
    measured::Count(measured::PREBLOB_COUNT);
    return mesh->mPattern.GetPreBlobCount();
}

__attribute__((noinline)) int32_t orbit_measure_preblob_table_scan(const MatchingMesh* mesh) {
    measured::Count(measured::PREBLOB_TABLE_SCAN);
    int32_t count = 0;
    for (uint64_t board : mesh->mPattern.mBitType) {
        for (uint64_t p : MatchingPatternRecognition::PRE_BLOBS) {
            // The pattern is complete when none of its cells is missing from the board. Pattern
            // 0111 on board 1111 leaves 0 and counts; on board 1011 it leaves 0100 and does not.
            count += (p & ~board) == 0 ? 1 : 0;
        }
    }
    return count;
}

__attribute__((noinline)) int32_t orbit_measure_fill_indexed(const MatchingMesh* mesh) {
    measured::Count(measured::FILL_INDEXED);
    // Built during the first call only; later calls reuse it, so the list's construction hardly
    // weighs on an average.
    static const std::vector<GridType> bag(GridTypeList::NORMAL_TYPES.begin(),
                                           GridTypeList::NORMAL_TYPES.end());
    auto assignment = mesh->mPattern.GetRandomPreBlobForcingAssignment(bag, true);
    return assignment[0];
}

__attribute__((noinline)) int32_t orbit_measure_fill_table_scan(const MatchingMesh* mesh) {
    measured::Count(measured::FILL_TABLE_SCAN);
    return measured::FillByTableScan(*mesh);
}

__attribute__((noinline)) int32_t orbit_measure_naive_swap_options(NaiveBoard* board,
                                                                   int32_t cell) {
    measured::Count(measured::NAIVE_SWAP_OPTIONS);
    NaiveBoard::SwapOptions options;
    board->GetSwapOptions(cell, options);
    // Adding up all four directions makes the result depend on each of them. GetSwapOptions sets
    // every count itself, so the struct needs no clearing first.
    return options.count[0] + options.count[1] + options.count[2] + options.count[3];
}
}
