// The cloud save text of a whole game written and read, and one value saved into both stores.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/prefs/MemoryPreferenceStore.h"
#include "save/GameSaveData.h"
#include "save/PlayerProgressSaveState.h"

namespace {

// There are eight fixed entries, and extraEntries come on top of them: an argument of 8 gives 16
// entries, 1000 gives 1008. The numbered keys keep the entries distinct.
GameSaveData FullSave(int extraEntries) {
    GameSaveData data;
    data.Add<int32_t>("level", 57);
    data.Add<int32_t>("score", 1234567);
    for (int type = 0; type < 3; ++type)
        data.Add<int32_t>("booster" + std::to_string(type), 4);
    data.Add<std::string>("musicVol", "1");
    data.Add<std::string>("effectVol", "0");
    data.Add<std::string>("rated", "n");
    for (int i = 0; i < extraEntries; ++i)
        data.Add<std::string>("cutscene" + std::to_string(i), "y");
    return data;
}

void BM_CloudTextWrite(benchmark::State& state) {
    const GameSaveData data = FullSave(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(data.Serialize());
}
BENCHMARK(BM_CloudTextWrite)->Arg(8)->Arg(1000);

void BM_CloudTextRead(benchmark::State& state) {
    const std::string text = FullSave(static_cast<int>(state.range(0))).Serialize();
    for (auto _ : state) {
        // A new object for each pass, so that the text is read into an empty save and not over the
        // entries of the pass before. Its construction and destruction are timed too.
        GameSaveData data;
        data.Deserialize(text);
        benchmark::DoNotOptimize(data.Entries().data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_CloudTextRead)->Arg(8)->Arg(1000);

void BM_SaveLevelBothStores(benchmark::State& state) {
    // Installed before the progress object is made, and reset after the loop so that later
    // benchmarks do not inherit this store.
    PlayerSaveState::UsePreferenceStore(std::make_shared<engine::MemoryPreferenceStore>());
    PlayerProgressSaveState progress;
    int level = 0;
    for (auto _ : state)
        progress.SaveLevel(++level);
    PlayerSaveState::ResetSharedStores();
}
BENCHMARK(BM_SaveLevelBothStores);

} // namespace
