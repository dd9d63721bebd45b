#pragma once

// The operations the benchmarks measure, each behind a function that is never inlined and has a
// plain name, so that callgrind can collect inside exactly these calls:
//   valgrind --tool=callgrind --toggle-collect='orbit_measure_*' ...
// Each call is counted; with ORBIT_BENCH_CALLS set the counts are printed at exit.

#include <cstdint>

#include "model/MeshTurn.h"
#include "model/NaiveBoard.h"

extern "C" {
bool orbit_measure_mesh_turn(MeshTurn* turn, int32_t vertex, int32_t direction);
bool orbit_measure_naive_turn(NaiveBoard* board, int32_t a, int32_t b);
bool orbit_measure_mesh_any_swap(const MatchingMesh* mesh);
bool orbit_measure_naive_any_swap(NaiveBoard* board);
int32_t orbit_measure_preblob_count(const MatchingMesh* mesh);
int32_t orbit_measure_preblob_table_scan(const MatchingMesh* mesh);
int32_t orbit_measure_fill_indexed(const MatchingMesh* mesh);
int32_t orbit_measure_fill_table_scan(const MatchingMesh* mesh);
int32_t orbit_measure_naive_swap_options(NaiveBoard* board, int32_t cell);
}

namespace measured {
enum Kind {
    MESH_TURN,
    NAIVE_TURN,
    MESH_ANY_SWAP,
    NAIVE_ANY_SWAP,
    PREBLOB_COUNT,
    PREBLOB_TABLE_SCAN,
    FILL_INDEXED,
    FILL_TABLE_SCAN,
    NAIVE_SWAP_OPTIONS,
    BOARD_TURN,
    BOARD_SWAP_OPTIONS,
    BOARD_TURN_AND_STUCK_CHECK,
    BOARD_STUCK_CHECK,
    KIND_COUNT
};
void Count(Kind kind);
/// The recogniser's fill choice written from its rules with full table scans, for comparison.
int32_t FillByTableScan(const MatchingMesh& mesh);
} // namespace measured
