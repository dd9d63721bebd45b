// Whole turns and swap options through the board manager, the way the game calls them.

#include <benchmark/benchmark.h>

#include <memory>
#include <utility>
#include <vector>

#include "board/BoardManager.h"
#include "engine/Random.h"
#include "model/AllocationCounter.h"
#include "model/LoopClock.h"
#include "model/Measured.h"
#include "model/MeshTurn.h"

extern "C" {
__attribute__((noinline)) bool orbit_measure_board_turn(BoardManager* manager,
                                                        const BoardPoint* start,
                                                        const BoardPoint* end,
                                                        BoardPacketList* packets) {
    measured::Count(measured::BOARD_TURN);
    manager->DoSwap(*start, *end, *packets);
    return !packets->empty();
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

constexpr int32_t SCRIPTS = 8;
constexpr int32_t TURNS_PER_SCRIPT = 200;

struct Swap {
    BoardPoint start;
    BoardPoint end;
};

struct Script {
    uint64_t seed = 0;
    std::vector<Swap> swaps;
};

std::unique_ptr<BoardManager> StartManager(const Script& script) {
    engine::Random::InitState(script.seed);
    return std::make_unique<BoardManager>();
}

BoardPoint PointOf(int32_t vertex) {
    return {static_cast<float>(vertex % 7), static_cast<float>(vertex / 7)};
}

const std::vector<Script>& Scripts() {
    static const std::vector<Script> scripts = [] {
        std::vector<Script> all;
        for (int32_t s = 0; s < SCRIPTS; ++s) {
            Script script{static_cast<uint64_t>(300 + s), {}};
            auto manager = StartManager(script);
            engine::RandomGenerator choice(static_cast<uint64_t>(11 + s));
            BoardPacketList packets;
            while (static_cast<int32_t>(script.swaps.size()) < TURNS_PER_SCRIPT) {
                const MatchingMesh& mesh = BoardManagerStateBasic::Mesh();
                std::vector<Swap> valid;
                for (int32_t v = 0; v < 49; ++v) {
                    for (int32_t d : {MatchingMesh::RIGHT, MatchingMesh::UP}) {
                        if (MeshTurn::IsValidSwapOn(mesh, v, d)) {
                            valid.push_back({PointOf(v), PointOf(mesh.getVertexInDirection(v, d))});
                        }
                    }
                }
                if (valid.empty()) {
                    break;
                }
                Swap swap =
                    valid[static_cast<size_t>(choice.Range(0, static_cast<int32_t>(valid.size())))];
                manager->DoSwap(swap.start, swap.end, packets);
                if (packets.empty()) {
                    break; // the manager refused what the mesh called valid: stop the script here
                }
                script.swaps.push_back(swap);
            }
            all.push_back(std::move(script));
        }
        return all;
    }();
    return scripts;
}

void BM_Turn_BoardManager(benchmark::State& state) {
    const auto& scripts = Scripts();
    size_t s = 0;
    size_t t = 0;
    auto manager = StartManager(scripts[0]);
    BoardPacketList packets;
    uint64_t allocations = 0;
    LoopClock clock;
    for (auto _ : state) {
        if (t == scripts[s].swaps.size()) {
            clock.Pause(state);
            s = (s + 1) % scripts.size();
            t = 0;
            manager = StartManager(scripts[s]);
            clock.Resume(state);
        }
        const Swap& swap = scripts[s].swaps[t++];
        benchalloc::Start();
        bool valid = orbit_measure_board_turn(manager.get(), &swap.start, &swap.end, &packets);
        allocations += benchalloc::Stop();
        if (!valid) {
            state.SkipWithError("a recorded swap did not replay");
            break;
        }
    }
    // Packets, their steps and snapshots are allocated per turn by design.
    state.counters["allocs_per_turn_with_packets"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    clock.Report(state, "turn/board", "turn/naive");
}
BENCHMARK(BM_Turn_BoardManager)->Apply(FixedIterations);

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
