// Feeds arbitrary bytes to the cloud save's read as the game meets it: a cloud file read by the
// saved-games client, its answer handed to the save state, which merges the text over a table
// that already holds values as at start-up. It must never crash or hang; every entry kept must
// write back to a text that reads the same, every getter on every entry must answer, and the
// progress values must never drop below the device's.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>

#include "engine/DebugLog.h"
#include "engine/app/BetweenFrames.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "platform/GameServices.h"
#include "platform/Toasts.h"
#include "save/GameSaveData.h"
#include "save/PlayerSaveState.h"

namespace {

constexpr int DEVICE_LEVEL = 9;
constexpr int DEVICE_SCORE = 1200;

struct Cloud {
    Cloud() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "orbit-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        folder = std::make_shared<platform::CloudFolder>(std::filesystem::path(pattern) / "cloud");
        std::filesystem::create_directories(std::filesystem::path(pattern) / "cloud");
        services = std::make_unique<platform::GameServices>(folder);
        services->SavedGames().SetSignedIn(true);
        platform::GameServices::Use(services.get());
    }
    std::shared_ptr<platform::CloudFolder> folder;
    std::unique_ptr<platform::GameServices> services;
};

void CheckTable(const GameSaveData& table) {
    for (const KeyValueType& entry : table.Entries()) {
        if (!SaveText::IsValidKey(entry.key) || !SaveText::IsValidValue(entry.type) ||
            !SaveText::IsValidValue(entry.value) ||
            entry.as_string != entry.key + ":" + entry.type + "_" + entry.value ||
            table.Find(entry.key) != &entry)
            std::abort();
        int32_t i = 0;
        float f = 0;
        uint32_t u = 0;
        std::string s;
        const bool isString = table.GetString(entry.key, s);
        if (isString != GameSaveData::IsString(entry.type) || (isString && s != entry.value))
            std::abort();
        if ((table.GetInt(entry.key, i) && !GameSaveData::IsInt(entry.type)) ||
            (table.GetFloat(entry.key, f) && !GameSaveData::IsFloat(entry.type)) ||
            (table.GetUint(entry.key, u) && !GameSaveData::IsUint(entry.type)))
            std::abort();
    }
    const std::string written = table.Serialize();
    GameSaveData reread;
    reread.Deserialize(written);
    if (reread.Serialize() != written || reread.Entries().size() != table.Entries().size())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        engine::DebugLog::SetEchoToStderr(false);
        engine::DebugLog::SetRingCapacity(16);
        return true;
    }();
    (void)quiet;
    static Cloud cloud;
    {
        std::ofstream file(cloud.folder->FileOf(PlayerSaveState::SAVE_GAME_NAME),
                           std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    PlayerSaveState::UsePreferenceStore(std::make_shared<engine::MemoryPreferenceStore>());
    PlayerSaveState state;
    state.SaveInt("level", DEVICE_LEVEL);
    state.SaveInt("score", DEVICE_SCORE);
    state.SaveString("musicVol", "1");
    state.OnUserLogin();
    // Open, then read: each answered between frames.
    for (int frame = 0; frame < 4 && !state.IsCloudLoadingCompleted(); ++frame)
        engine::BetweenFrames::RunPosted();
    if (!state.IsCloudLoadingCompleted())
        std::abort();
    if (state.GetInt("level") < DEVICE_LEVEL || state.GetInt("score") < DEVICE_SCORE)
        std::abort();
    CheckTable(*PlayerSaveState::gameSaveData);
    platform::Toasts::Current().Clear();
    PlayerSaveState::ResetSharedStores();
    return 0;
}
