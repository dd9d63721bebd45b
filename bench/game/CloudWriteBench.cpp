// A level end's save on its way to a cloud folder on this machine's disk: the main thread's share
// of it (asking, and taking the answers between frames), and the whole trip from the level end to
// the renamed, synced file. The folder is made in the working directory, so run it from a
// directory on the disk the saves live on.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>

#include "engine/DebugLog.h"
#include "engine/app/BetweenFrames.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "platform/GameServices.h"
#include "save/PlayerSaveState.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

/// A signed-in device whose save state holds a whole game's values.
struct Device {
    explicit Device(platform::SavedGamesClient::Answers answers) {
        std::string pattern = (fs::current_path() / "orbit-bench-cloud-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make " + pattern);
        dir = pattern;
        engine::DebugLog::SetEchoToStderr(false);
        services = std::make_unique<platform::GameServices>(
            std::make_shared<platform::CloudFolder>(dir / "cloud"));
        services->SavedGames().SetSignedIn(true);
        services->SavedGames().answers = answers;
        platform::GameServices::Use(services.get());
        PlayerSaveState::UsePreferenceStore(std::make_shared<engine::MemoryPreferenceStore>());
        state = std::make_unique<PlayerSaveState>();
        state->isUserLoggedIn = true;
        state->SaveInt("level", 57);
        state->SaveInt("score", 1234567);
        for (int type = 0; type < 3; ++type)
            state->SaveInt("booster" + std::to_string(type), 4);
        state->SaveString("musicVol", "1");
        state->SaveString("effectVol", "0");
        for (int level = 0; level < 60; level += 4)
            state->SaveString("cutscene" + std::to_string(level), "y");
        state->SaveString("boosterTutorial0", "yes");
        bytes = PlayerSaveState::gameSaveData->Serialize().size();
    }
    ~Device() {
        state.reset();
        services.reset();
        PlayerSaveState::ResetSharedStores();
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    fs::path dir;
    std::unique_ptr<platform::GameServices> services;
    std::unique_ptr<PlayerSaveState> state;
    size_t bytes = 0;
};

double Micros(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// Frame by frame as the window plays it: the level end asks, the next frame start takes the
// open's answer and asks for the write, a later frame start takes the write's answer. Counters:
// the main thread's time in the worst of those frames, and the level end to the synced file.
void BM_CloudSaveAtALevelEnd(benchmark::State& state) {
    const auto answers = static_cast<platform::SavedGamesClient::Answers>(state.range(0));
    Device device(answers);
    double worstMain = 0;
    double trip = 0;
    for (auto _ : state) {
        const Clock::time_point levelEnd = Clock::now();
        device.state->SaveToCloud();
        double frameMain = Micros(Clock::now() - levelEnd);
        // Frames of 16 ms until every answer is in.
        while (engine::BetweenFrames::Pending() > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
            const Clock::time_point start = Clock::now();
            engine::BetweenFrames::RunPosted();
            frameMain = std::max(frameMain, Micros(Clock::now() - start));
        }
        device.services->SavedGames().Flush();
        trip += Micros(Clock::now() - levelEnd);
        worstMain = std::max(worstMain, frameMain);
    }
    state.counters["worst_main_us"] = worstMain;
    state.counters["trip_ms"] = trip / 1000.0 / static_cast<double>(state.iterations());
    state.counters["bytes"] = static_cast<double>(device.bytes);
    state.SetLabel(answers == platform::SavedGamesClient::Answers::NEXT_FRAME ? "next-frame"
                                                                              : "when-ready");
}
BENCHMARK(BM_CloudSaveAtALevelEnd)
    ->Arg(static_cast<int>(platform::SavedGamesClient::Answers::NEXT_FRAME))
    ->Arg(static_cast<int>(platform::SavedGamesClient::Answers::WHEN_READY))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40)
    ->UseRealTime();

// The file work alone, back to back: write a temporary file, sync it, rename it over the saved
// game, sync the folder.
void BM_CloudFolderStore(benchmark::State& state) {
    Device device(platform::SavedGamesClient::Answers::NEXT_FRAME);
    platform::CloudFolder folder(device.dir / "cloud");
    const std::string text = PlayerSaveState::gameSaveData->Serialize();
    const platform::Bytes bytes(text.begin(), text.end());
    for (auto _ : state) {
        if (!folder.Store(PlayerSaveState::SAVE_GAME_NAME, bytes).empty())
            state.SkipWithError("store failed");
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_CloudFolderStore)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
