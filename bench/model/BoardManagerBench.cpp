// Whole turns and swap options through the board manager, the way the game calls them.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/BoardManager.h"
#include "engine/Random.h"
#include "model/AllocationCounter.h"
#include "model/LoopClock.h"
#include "model/Measured.h"
#include "model/MeshTurn.h"
#include "model/Scripts.h"

extern "C" {
__attribute__((noinline)) bool orbit_measure_board_turn(BoardManager* manager,
                                                        const BoardPoint* start,
                                                        const BoardPoint* end,
                                                        BoardPacketList* packets) {
    measured::Count(measured::BOARD_TURN);
    manager->DoSwap(*start, *end, *packets);
    return !packets->empty();
}

__attribute__((noinline)) bool orbit_measure_board_turn_and_stuck_check(BoardManager* manager,
                                                                        const BoardPoint* start,
                                                                        const BoardPoint* end,
                                                                        BoardPacketList* packets) {
    measured::Count(measured::BOARD_TURN_AND_STUCK_CHECK);
    manager->DoSwap(*start, *end, *packets);
    return !packets->empty() && manager->AnySwapPossible();
}

__attribute__((noinline)) bool orbit_measure_board_stuck_check(const BoardManager* manager) {
    measured::Count(measured::BOARD_STUCK_CHECK);
    return manager->AnySwapPossible();
}

__attribute__((noinline)) int32_t orbit_measure_board_swap_options(const BoardManager* manager,
                                                                   const BoardPoint* cell) {
    measured::Count(measured::BOARD_SWAP_OPTIONS);
    PossibleDirections options;
    manager->GetPotentialSwapOptions(*cell, options);
    return static_cast<int32_t>(options[0].size() + options[1].size() + options[2].size() +
                                options[3].size());
}
}

namespace {

struct Swap {
    BoardPoint start;
    BoardPoint end;
};

using Script = benchscript::Script<Swap>;

std::unique_ptr<BoardManager> StartManager(const Script& script) {
    engine::Random::InitState(script.seed);
    return std::make_unique<BoardManager>();
}

BoardPoint PointOf(int32_t vertex) {
    return {static_cast<float>(vertex % 7), static_cast<float>(vertex / 7)};
}

const std::vector<Script>& Scripts() {
    static const std::vector<Script> scripts = [] {
        BoardPacketList packets;
        return benchscript::Record<Swap>(
            300, 11, StartManager,
            [](const BoardManager& manager) {
                const MatchingMesh& mesh = manager.Mesh();
                std::vector<Swap> valid;
                for (int32_t v = 0; v < 49; ++v) {
                    for (int32_t d : {MatchingMesh::RIGHT, MatchingMesh::UP}) {
                        if (MeshTurn::IsValidSwapOn(mesh, v, d)) {
                            valid.push_back({PointOf(v), PointOf(mesh.getVertexInDirection(v, d))});
                        }
                    }
                }
                return valid;
            },
            // A swap the manager refuses although the mesh called it valid stops the script.
            [&packets](BoardManager& manager, const Swap& swap) {
                manager.DoSwap(swap.start, swap.end, packets);
                return !packets.empty();
            });
    }();
    return scripts;
}

/// Plays the replay's turns into one kept list, counting their allocations as counter.
template <typename Start>
void PlayTurns(benchmark::State& state, benchscript::Replay<Swap, Start>& replay,
               BoardPacketList& packets, const std::string& counter, const std::string& name) {
    uint64_t allocations = 0;
    LoopClock clock;
    for (auto _ : state) {
        const Swap& swap = replay.Next(state, clock);
        benchalloc::Start();
        bool valid = orbit_measure_board_turn(replay.Board(), &swap.start, &swap.end, &packets);
        allocations += benchalloc::Stop();
        if (!valid) {
            state.SkipWithError("a recorded swap did not replay");
            break;
        }
    }
    state.counters[counter] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    clock.Report(state, name, "turn/naive");
}

void BM_Turn_BoardManager(benchmark::State& state) {
    // A fresh board manager per game: a turn allocates where it needs more packets, or a
    // longer list, than any turn of that manager before it.
    benchscript::Replay replay(Scripts(), StartManager);
    BoardPacketList packets;
    PlayTurns(state, replay, packets, "allocs_per_turn_with_packets", "turn/board");
}
BENCHMARK(BM_Turn_BoardManager)->Apply(FixedIterations);

void BM_WarmTurn_BoardManager(benchmark::State& state) {
    // The same games on one board manager that has played them all once, as in a long session:
    // each game builds its board again from its seed, and every turn finds the room its packets
    // need in the packets it handed out before.
    BoardManager manager;
    auto restart = [&manager](const Script& script) {
        engine::Random::InitState(script.seed);
        manager.State().Initialize();
        return &manager;
    };
    BoardPacketList packets;
    for (const Script& script : Scripts()) {
        restart(script);
        for (const Swap& swap : script.swaps) {
            manager.DoSwap(swap.start, swap.end, packets);
        }
    }
    benchscript::Replay replay(Scripts(), restart);
    PlayTurns(state, replay, packets, "allocs_per_turn", "warmturn/board");
}
BENCHMARK(BM_WarmTurn_BoardManager)->Apply(FixedIterations);

void BM_TurnAndStuckCheck_BoardManager(benchmark::State& state) {
    // What the game does after every move: the turn, then whether the board it left is stuck.
    benchscript::Replay replay(Scripts(), StartManager);
    BoardPacketList packets;
    LoopClock clock;
    for (auto _ : state) {
        const Swap& swap = replay.Next(state, clock);
        benchmark::DoNotOptimize(orbit_measure_board_turn_and_stuck_check(
            replay.Board(), &swap.start, &swap.end, &packets));
        if (packets.empty()) {
            state.SkipWithError("a recorded swap did not replay");
            break;
        }
    }
    clock.Report(state, "turnstuck/board", "turn/naive");
}
BENCHMARK(BM_TurnAndStuckCheck_BoardManager)->Apply(FixedIterations);

void BM_StuckCheck_BoardManager(benchmark::State& state) {
    // Arg 0: the boards of the first script, turn after turn; arg 1: a board with no move, the
    // check's worst case (every type's every shape is tried).
    const Script& script = Scripts()[0];
    auto manager = StartManager(script);
    std::vector<BoardDataArray> boards;
    BoardPacketList packets;
    for (const Swap& swap : script.swaps) {
        manager->DoSwap(swap.start, swap.end, packets);
        boards.push_back(manager->Mesh().Board());
    }
    if (state.range(0) != 0) {
        BoardDataArray stuck(7, 7);
        for (int32_t row = 0; row < 7; ++row) {
            for (int32_t column = 0; column < 7; ++column) {
                stuck.Set(row, column,
                          BoardData(static_cast<uint32_t>((column + 2 * row) % 3), 0, 0));
            }
        }
        boards = {stuck};
    }
    size_t k = 0;
    manager->ChangeFullBoard(boards[k]);
    uint64_t allocations = 0;
    LoopClock clock;
    for (auto _ : state) {
        if (boards.size() > 1) {
            clock.Pause(state);
            k = (k + 1) % boards.size();
            manager->ChangeFullBoard(boards[k]);
            clock.Resume(state);
        }
        benchalloc::Start();
        benchmark::DoNotOptimize(orbit_measure_board_stuck_check(manager.get()));
        allocations += benchalloc::Stop();
    }
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    clock.Report(state, "stuck/board/" + std::to_string(state.range(0)),
                 "anyswap/naive/" + std::to_string(state.range(0)));
}
BENCHMARK(BM_StuckCheck_BoardManager)->Arg(0)->Arg(1)->Apply(FixedIterations);

void BM_SwapOptions_BoardManager(benchmark::State& state) {
    // A board met in play: halfway through the first script.
    const Script& script = Scripts()[0];
    auto manager = StartManager(script);
    BoardPacketList packets;
    // One live board at a time (the mesh is shared), so cells are measured on one board.
    for (size_t t = 0; t < script.swaps.size() / 2; ++t) {
        manager->DoSwap(script.swaps[t].start, script.swaps[t].end, packets);
    }
    int32_t cell = 0;
    LoopClock clock;
    for (auto _ : state) {
        BoardPoint point = PointOf(cell);
        benchmark::DoNotOptimize(orbit_measure_board_swap_options(manager.get(), &point));
        cell = (cell + 17) % 49;
    }
    clock.Report(state, "options/board", "options/naive");
}
BENCHMARK(BM_SwapOptions_BoardManager)->Apply(FixedIterations);

} // namespace
