// Speed of the matching engine against the naive reference. Each benchmark of ours carries
// "x_naive": how many times faster it is than the naive engine doing the same job (from a
// timing of the naive one on the same inputs). Instruction counts: see bench/model/callgrind.sh.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Random.h"
#include "model/AllocationCounter.h"
#include "model/LoopClock.h"
#include "model/Measured.h"
#include "model/Scripts.h"

namespace {

// The layout pools are cut to this size, and the list of gapped boards stops growing at it. The
// timed loops step through a pool and wrap round, so a result averages over many boards instead of
// resting on one.
constexpr int32_t POOL = 32;

/// A mesh swap is (vertex, direction), a naive one (cell, cell).
using Swap = std::pair<int32_t, int32_t>;
using Script = benchscript::Script<Swap>;

// The seed has to be set before the MeshTurn is made: its constructor already draws piece types
// from the shared generator, and NewBoard draws more. A recorded swap list only fits the board
// that this exact sequence of draws produces.
std::unique_ptr<MeshTurn> StartMesh(const Script& script) {
    engine::Random::InitState(script.seed);
    auto turn = std::make_unique<MeshTurn>();
    turn->NewBoard();
    return turn;
}

// Recorded once, on first use, and shared by the benchmarks and by the layout and gapped-board
// builders below. The first callback lists the swaps open on a board, the second plays one.
const std::vector<Script>& MeshScripts() {
    static const std::vector<Script> scripts = benchscript::Record<Swap>(
        100, 7, StartMesh,
        [](const MeshTurn& turn) {
            std::vector<Swap> valid;
            for (int32_t v = 0; v < 49; ++v) {
                // Two directions are enough, since a swap to the left or down is the same pair
                // seen from the other cell.
                for (int32_t d : {MatchingMesh::RIGHT, MatchingMesh::UP}) {
                    if (turn.IsValidSwap(v, d)) {
                        valid.emplace_back(v, d);
                    }
                }
            }
            return valid;
        },
        [](MeshTurn& turn, const Swap& swap) {
            turn.Turn(swap.first, swap.second);
            return true;
        });
    return scripts;
}

// The naive board owns its generator, so unlike StartMesh this leaves the shared one untouched.
std::unique_ptr<NaiveBoard> StartNaive(const Script& script) {
    auto board = std::make_unique<NaiveBoard>(script.seed);
    board->NewBoard();
    return board;
}

// Recorded on naive boards, because the two engines draw their pieces differently and a swap list
// from one would not fit the other.
const std::vector<Script>& NaiveScripts() {
    static const std::vector<Script> scripts = benchscript::Record<Swap>(
        100, 7, StartNaive,
        [](NaiveBoard& board) {
            std::vector<Swap> valid;
            for (int32_t c = 0; c < 49; ++c) {
                for (int32_t d : {1, 2}) {
                    // Neighbour gives -1 past the edge and SwapMakesLine refuses a negative cell,
                    // so border cells need no check here. The board is not const because
                    // SwapMakesLine swaps the two cells and then puts them back.
                    if (board.SwapMakesLine(c, NaiveBoard::Neighbour(c, d))) {
                        valid.emplace_back(c, NaiveBoard::Neighbour(c, d));
                    }
                }
            }
            return valid;
        },
        [](NaiveBoard& board, const Swap& swap) {
            board.Turn(swap.first, swap.second);
            return true;
        });
    return scripts;
}

/// Type layouts of boards met in play (after each turn of the scripts).
const std::vector<std::array<int8_t, 49>>& SettledLayouts() {
    static const std::vector<std::array<int8_t, 49>> layouts = [] {
        std::vector<std::array<int8_t, 49>> all;
        for (const Script& script : MeshScripts()) {
            auto turn = StartMesh(script);
            // One layout is taken after each block of 13 turns, so neighbouring samples are not
            // nearly the same board. For a script of 30 swaps the samples fall after turns 13, 26
            // and 30, the last block being short.
            for (size_t t = 0; t < script.swaps.size() && all.size() < POOL * 4; t += 13) {
                for (size_t k = t; k < t + 13 && k < script.swaps.size(); ++k) {
                    turn->Turn(script.swaps[k].first, script.swaps[k].second);
                }
                std::array<int8_t, 49> layout{};
                for (int32_t v = 0; v < 49; ++v) {
                    // A finished turn has refilled its gaps, so every vertex holds a valid object
                    // id to index with.
                    int32_t object = turn->mMesh.matchingVertices[v].objectID;
                    layout[v] = static_cast<int8_t>(turn->mMesh.matchingObjects[object].type);
                }
                all.push_back(layout);
            }
        }
        // Keeps the first POOL layouts of the up to 128 collected. With fewer than that, resize
        // would append layouts of all zeros.
        all.resize(POOL);
        return all;
    }();
    return layouts;
}

// Object v is put on vertex v, so ids 0 to 48 are on the board and 49 to 97 stay unplaced. The
// result depends on the layout alone and draws no random numbers.
std::unique_ptr<MatchingMesh> MeshFromLayout(const std::array<int8_t, 49>& layout) {
    auto mesh = std::make_unique<MatchingMesh>();
    mesh->SetSize(7, 7);
    mesh->InitializeVertices();
    mesh->SetObjectCount(98);
    mesh->InitializeObjects();
    for (int32_t v = 0; v < 49; ++v) {
        mesh->SetObjectType(v, layout[v]);
        mesh->InsertObjectAtVertex(v, v);
    }
    return mesh;
}

// Each type has its own bitboard and is tested alone, so neighbouring pieces of different types
// cannot add up to a line.
bool HasLine(const MatchingMesh& mesh) {
    for (uint64_t board : mesh.mPattern.mBitType) {
        if (MatchingPatternRecognition::ContainsBlob(board)) {
            return true;
        }
    }
    return false;
}

/// Boards with no line and no possible swap: the worst case of the whole-board check. Grown by
/// random recolouring from a stuck three-colour diagonal.
const std::vector<std::array<int8_t, 49>>& StuckLayouts() {
    static const std::vector<std::array<int8_t, 49>> layouts = [] {
        std::vector<std::array<int8_t, 49>> all;
        // The fixed seed gives the same layouts on each run. One generator serves the whole pool,
        // so each layout continues the sequence and grows differently from the same start.
        engine::RandomGenerator rng(99);
        for (int32_t n = 0; n < POOL; ++n) {
            std::array<int8_t, 49> layout{};
            for (int32_t v = 0; v < 49; ++v) {
                // Moving one column adds 1 and moving one row adds 2, modulo 3, so no two
                // neighbours are equal. Vertex 9, in column 2 and row 1, gets (2 + 2) % 3 = 1,
                // while vertex 10 beside it gets 2.
                layout[v] = static_cast<int8_t>((v % 7 + v / 7 * 2) % 3);
            }
            for (int32_t step = 0; step < 400; ++step) {
                auto trial = layout;
                trial[static_cast<size_t>(rng.Range(0, 49))] = static_cast<int8_t>(rng.Range(0, 6));
                auto mesh = MeshFromLayout(trial);
                // A recolouring is kept only if the board still has no line and no swap. A refused
                // trial is dropped whole, so the layout is stuck after each step and can be stored
                // after the last one.
                if (!HasLine(*mesh) && !mesh->AnySwapPossible()) {
                    layout = trial;
                }
            }
            all.push_back(layout);
        }
        return all;
    }();
    return layouts;
}

// Maps a benchmark argument to its pool: 0 for boards met in play, anything else for stuck ones.
const std::vector<std::array<int8_t, 49>>& Layouts(int64_t stuck) {
    return stuck != 0 ? StuckLayouts() : SettledLayouts();
}

std::vector<std::unique_ptr<MatchingMesh>>
MeshesOf(const std::vector<std::array<int8_t, 49>>& layouts) {
    std::vector<std::unique_ptr<MatchingMesh>> meshes;
    for (const auto& layout : layouts) {
        meshes.push_back(MeshFromLayout(layout));
    }
    return meshes;
}

// Writes the layouts straight into the cells, so the naive engine is asked about the same boards
// as MeshesOf builds. The seed is arbitrary, as the queries run on these boards draw no random
// numbers.
std::vector<std::unique_ptr<NaiveBoard>>
NaiveBoardsOf(const std::vector<std::array<int8_t, 49>>& layouts) {
    std::vector<std::unique_ptr<NaiveBoard>> boards;
    for (const auto& layout : layouts) {
        auto board = std::make_unique<NaiveBoard>(1);
        board->mCells = layout;
        boards.push_back(std::move(board));
    }
    return boards;
}

// ---- Full turns (the naive twin of each benchmark is registered first) ----

void BM_Turn_Naive(benchmark::State& state) {
    benchscript::Replay replay(NaiveScripts(), StartNaive);
    // A LoopClock starts counting when it is constructed, so it is made after the replay and right
    // before the loop; otherwise the setup would be charged to the turns.
    LoopClock clock;
    for (auto _ : state) {
        auto [a, b] = replay.Next(state, clock);
        benchmark::DoNotOptimize(orbit_measure_naive_turn(replay.Board(), a, b));
    }
    // The mesh benchmark looks this time up by the same string. If a filter leaves this benchmark
    // out, the mesh one still runs but shows no "x_naive".
    clock.Report(state, "turn/naive");
}
BENCHMARK(BM_Turn_Naive)->Apply(FixedIterations);

void BM_Turn_Mesh(benchmark::State& state) {
    benchscript::Replay replay(MeshScripts(), StartMesh);
    uint64_t allocations = 0;
    LoopClock clock;
    for (auto _ : state) {
        auto [v, d] = replay.Next(state, clock);
        // Counting starts after Next, so allocations made while preparing the next swap are not
        // charged to the turn.
        benchalloc::Start();
        bool valid = orbit_measure_mesh_turn(replay.Board(), v, d);
        allocations += benchalloc::Stop();
        // A refused swap means the board no longer matches the one the script was recorded on, and
        // later timings would measure something else. The run is therefore reported as an error
        // and ended.
        if (!valid) {
            state.SkipWithError("a recorded swap did not replay");
            break;
        }
    }
    state.counters["allocs_per_turn"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    clock.Report(state, "turn/mesh", "turn/naive");
}
BENCHMARK(BM_Turn_Mesh)->Apply(FixedIterations);

// ---- Is any swap possible (arg 0: boards met in play, arg 1: stuck boards) ----

void BM_AnySwapPossible_Naive(benchmark::State& state) {
    // Boards are built before the clock starts. The query leaves them as they were, so they can be
    // used again after each wrap.
    auto boards = NaiveBoardsOf(Layouts(state.range(0)));
    size_t k = 0;
    LoopClock clock;
    for (auto _ : state) {
        benchmark::DoNotOptimize(orbit_measure_naive_any_swap(boards[k].get()));
        k = (k + 1) % boards.size();
    }
    clock.Report(state, "anyswap/naive/" + std::to_string(state.range(0)));
}
BENCHMARK(BM_AnySwapPossible_Naive)->Arg(0)->Arg(1)->Apply(FixedIterations);

void BM_AnySwapPossible_Mesh(benchmark::State& state) {
    auto meshes = MeshesOf(Layouts(state.range(0)));
    size_t k = 0;
    uint64_t allocations = 0;
    LoopClock clock;
    for (auto _ : state) {
        benchalloc::Start();
        benchmark::DoNotOptimize(orbit_measure_mesh_any_swap(meshes[k].get()));
        allocations += benchalloc::Stop();
        k = (k + 1) % meshes.size();
    }
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    std::string arg = std::to_string(state.range(0));
    // The argument is part of both names, so stuck boards are compared with stuck boards:
    // "anyswap/mesh/1" looks up "anyswap/naive/1".
    clock.Report(state, "anyswap/mesh/" + arg, "anyswap/naive/" + arg);
}
BENCHMARK(BM_AnySwapPossible_Mesh)->Arg(0)->Arg(1)->Apply(FixedIterations);

// ---- Pre-blob count, uncached, against the plain table scan ----

void BM_PreBlobCount_TableScan(benchmark::State& state) {
    auto meshes = MeshesOf(SettledLayouts());
    size_t k = 0;
    LoopClock clock;
    for (auto _ : state) {
        benchmark::DoNotOptimize(orbit_measure_preblob_table_scan(meshes[k].get()));
        k = (k + 1) % meshes.size();
    }
    clock.Report(state, "preblob/scan");
}
BENCHMARK(BM_PreBlobCount_TableScan)->Apply(FixedIterations);

void BM_PreBlobCount(benchmark::State& state) {
    auto meshes = MeshesOf(SettledLayouts());
    size_t k = 0;
    LoopClock clock;
    for (auto _ : state) {
        benchmark::DoNotOptimize(orbit_measure_preblob_count(meshes[k].get()));
        k = (k + 1) % meshes.size();
    }
    clock.Report(state, "preblob/shapes", "preblob/scan");
}
BENCHMARK(BM_PreBlobCount)->Apply(FixedIterations);

// ---- The fill's type choice on boards with fresh gaps, against the full table scan ----

/// Turns from the scripts stopped just before their fill.
std::vector<std::unique_ptr<MeshTurn>> GappedBoards() {
    std::vector<std::unique_ptr<MeshTurn>> boards;
    for (const Script& script : MeshScripts()) {
        // Samples are taken at swaps 5, 55, 105 and so on. For 55, swaps 0 to 54 are played in
        // full and swap 55 only up to its fall. Each sample replays from the start of the script,
        // since the previous MeshTurn was moved into the list.
        for (size_t t = 5; t < script.swaps.size() && boards.size() < POOL; t += 50) {
            auto turn = StartMesh(script);
            for (size_t k = 0; k < t; ++k) {
                turn->Turn(script.swaps[k].first, script.swaps[k].second);
            }
            turn->SwapRemoveFall(script.swaps[t].first, script.swaps[t].second);
            boards.push_back(std::move(turn));
        }
    }
    return boards;
}

void BM_FillAssignment_TableScan(benchmark::State& state) {
    auto boards = GappedBoards();
    size_t k = 0;
    LoopClock clock;
    for (auto _ : state) {
        // The call only works out which types would fill the gaps and places nothing, so the
        // boards keep their gaps for the next round.
        benchmark::DoNotOptimize(orbit_measure_fill_table_scan(&boards[k]->mMesh));
        k = (k + 1) % boards.size();
    }
    clock.Report(state, "fill/scan");
}
BENCHMARK(BM_FillAssignment_TableScan)->Apply(FixedIterations);

// GappedBoards reseeds for each board it builds, so these match the boards used by the table scan.
void BM_FillAssignment_Indexed(benchmark::State& state) {
    auto boards = GappedBoards();
    size_t k = 0;
    uint64_t allocations = 0;
    LoopClock clock;
    for (auto _ : state) {
        benchalloc::Start();
        benchmark::DoNotOptimize(orbit_measure_fill_indexed(&boards[k]->mMesh));
        allocations += benchalloc::Stop();
        k = (k + 1) % boards.size();
    }
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    clock.Report(state, "fill/indexed", "fill/scan");
}
BENCHMARK(BM_FillAssignment_Indexed)->Apply(FixedIterations);

// ---- Swap options of one cell: the naive twin (ours needs the board manager) ----

void BM_SwapOptions_Naive(benchmark::State& state) {
    auto boards = NaiveBoardsOf(SettledLayouts());
    size_t k = 0;
    int32_t cell = 0;
    LoopClock clock;
    for (auto _ : state) {
        benchmark::DoNotOptimize(orbit_measure_naive_swap_options(boards[k].get(), cell));
        k = (k + 1) % boards.size();
        // 17 shares no factor with 49, so the steps 0, 17, 34, 2, 19 and so on reach all 49 cells
        // before repeating. The pool of 32 shares none with 49 either, so every board meets every
        // cell within 1568 iterations.
        cell = (cell + 17) % 49;
    }
    clock.Report(state, "options/naive");
}
BENCHMARK(BM_SwapOptions_Naive)->Apply(FixedIterations);

} // namespace
