/*
 * Times single writes and single reads of the preference store in a fresh temporary directory.
 * Both benchmarks cycle through the same ten keys, and the store is closed before its directory is
 * deleted. The write benchmark also times each set by itself and hands the samples to
 * ReportLatencies, because an average would hide the slow commits.
 */
#include "engine/DebugLog.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/SqlitePreferenceStore.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Keys the game writes during play, cycled so the table holds a realistic handful of entries.
const char* const KEYS[] = {"level",    "score",     "booster0",  "booster1",         "booster2",
                            "musicVol", "effectVol", "cutscene3", "boosterTutorial1", "saveFailed"};
constexpr int KEY_COUNT = static_cast<int>(std::size(KEYS));

// Sorts the caller's samples in place and reports percentiles by position, rounding down: with 200
// samples p50 is index 99 and p99 is index 197. An empty list adds no counters.
void ReportLatencies(benchmark::State& state, std::vector<double>& micros) {
    if (micros.empty())
        return;
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) { return micros[static_cast<size_t>(q * (micros.size() - 1))]; };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = micros.back();
    state.counters["sets_per_s"] =
        benchmark::Counter(static_cast<double>(micros.size()), benchmark::Counter::kIsRate);
}

// Durable sets: WAL with a full sync at each commit, what the game runs with.
void BM_PreferenceSetDurable(benchmark::State& state) {
    std::string dir = (fs::temp_directory_path() / "orbit-bench-prefs-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX inside the string itself, so dir holds the real path
    // afterwards.
    if (!mkdtemp(dir.data())) {
        state.SkipWithError("no temporary directory");
        return;
    }
    engine::DebugLog::SetEchoToStderr(false);
    {
        auto store = engine::OpenPreferenceStore(dir);
        if (store->Status() != engine::PreferenceStatus::OK) {
            state.SkipWithError("store did not open");
            return;
        }
        const bool strings = state.range(0) == 1;
        std::vector<double> micros;
        int i = 0;
        for (auto _ : state) {
            // The counter picks the key and is also the value, so a key never gets the same value
            // twice running: "level" receives 0, 10, 20.
            const char* key = KEYS[i % KEY_COUNT];
            auto start = std::chrono::steady_clock::now();
            bool ok = strings ? store->SetString(key, std::to_string(i)) : store->SetInt(key, i);
            auto end = std::chrono::steady_clock::now();
            if (!ok) {
                state.SkipWithError("a set failed");
                // SkipWithError does not leave the loop by itself.
                break;
            }
            micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
            ++i;
        }
        ReportLatencies(state, micros);
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    engine::DebugLog::SetEchoToStderr(true);
}
// Wall time is used because waiting for a disk sync takes hardly any CPU time.
BENCHMARK(BM_PreferenceSetDurable)->Arg(0)->Arg(1)->ArgName("strings")->UseRealTime();

void BM_PreferenceGet(benchmark::State& state) {
    std::string dir = (fs::temp_directory_path() / "orbit-bench-prefs-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        state.SkipWithError("no temporary directory");
        return;
    }
    {
        auto store = engine::OpenPreferenceStore(dir);
        for (int k = 0; k < KEY_COUNT; ++k)
            store->SetInt(KEYS[k], k);
        int i = 0;
        for (auto _ : state)
            benchmark::DoNotOptimize(store->GetInt(KEYS[i++ % KEY_COUNT], -9999));
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_PreferenceGet);

} // namespace
