#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <string>

/// Wall time of a benchmark loop without its pauses, per iteration; the naive benchmarks run
/// first and leave theirs here, so ours can report how many times faster they are.
inline std::map<std::string, double>& NanosPerOp() {
    static std::map<std::string, double> table;
    return table;
}

/// With ORBIT_BENCH_ITERATIONS=n every benchmark that applies this runs exactly n iterations,
/// so instruction counts of different builds cover the same operations.
inline void FixedIterations(benchmark::internal::Benchmark* bench) {
    if (const char* text = std::getenv("ORBIT_BENCH_ITERATIONS")) {
        if (long n = std::strtol(text, nullptr, 10); n > 0) {
            bench->Iterations(n);
        }
    }
}

class LoopClock {
public:
    void Pause(benchmark::State& state) {
        state.PauseTiming();
        mPauseStart = std::chrono::steady_clock::now();
    }
    void Resume(benchmark::State& state) {
        mPaused += std::chrono::steady_clock::now() - mPauseStart;
        state.ResumeTiming();
    }
    /// Records this loop under name and, when the naive twin has run, sets "x_naive".
    void Report(benchmark::State& state, const std::string& name, const std::string& naive = "") {
        double elapsed = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() -
                                                                  mStart - mPaused)
                             .count();
        double perOp = elapsed / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
        NanosPerOp()[name] = perOp;
        auto twin = NanosPerOp().find(naive);
        if (!naive.empty() && twin != NanosPerOp().end() && perOp > 0) {
            state.counters["x_naive"] = twin->second / perOp;
        }
    }

private:
    std::chrono::steady_clock::time_point mStart = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point mPauseStart;
    std::chrono::steady_clock::duration mPaused{};
};
