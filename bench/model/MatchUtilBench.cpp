// Classification of one removal step's pieces, as the board view asks for every REMOVE step.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "matching/MatchUtil.h"
#include "model/AllocationCounter.h"

namespace {

const std::string COLOURS[] = {"yellow", "blue", "red", "green", "grey", "cyan"};

/// A T of seven in red beside a blue column of three: a busy but ordinary step.
std::vector<MatchPieceInfo> TypicalStep() {
    std::vector<MatchPieceInfo> step;
    for (int x = 0; x < 5; ++x)
        step.push_back({x, 3, COLOURS[2]});
    step.push_back({2, 2, COLOURS[2]});
    step.push_back({2, 1, COLOURS[2]});
    for (int y = 0; y < 3; ++y)
        step.push_back({6, y, COLOURS[1]});
    return step;
}

/// Every cell of the board, colour by colour: the largest step a booster can make.
std::vector<MatchPieceInfo> WholeBoard() {
    std::vector<MatchPieceInfo> step;
    for (int colour = 0; colour < 6; ++colour)
        for (int cell = colour; cell < 49; cell += 6)
            step.push_back({cell % 7, cell / 7, COLOURS[colour]});
    return step;
}

void BM_MatchUtilParse(benchmark::State& state) {
    const std::vector<MatchPieceInfo> step = state.range(0) == 0 ? TypicalStep() : WholeBoard();
    std::vector<std::vector<MatchPieceInfo>> matches;
    std::vector<MatchType> types;
    MatchUtil::Parse(step, matches, types); // the caller's lists grow once
    uint64_t allocations = 0;
    for (auto _ : state) {
        benchalloc::Start();
        MatchUtil::Parse(step, matches, types);
        allocations += benchalloc::Stop();
        benchmark::DoNotOptimize(types.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(step.size()));
    state.counters["allocs_per_step"] = benchmark::Counter(static_cast<double>(allocations) /
                                                           static_cast<double>(state.iterations()));
}
BENCHMARK(BM_MatchUtilParse)->ArgName("whole_board")->Arg(0)->Arg(1);

} // namespace
