// Puts arbitrary bytes where the preference store keeps its file (and, after them, its
// write-ahead log), opens the store on them as the game does at a launch, saves a value and opens
// it again. It must never crash; a value whose save returned true must read back after the
// reopen; and the bytes found must never be lost: a file that was moved aside or refused is still
// there byte for byte. Input: four bytes giving the file's length, the file, then the log.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include <unistd.h>

#include "engine/DebugLog.h"
#include "engine/prefs/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;

void Check(bool sound) {
    if (!sound)
        std::abort();
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/// The file's bytes are still somewhere in `dir`: in place, or moved aside.
bool Kept(const fs::path& dir, std::string_view bytes) {
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if ((name == "prefs.sqlite3" || name.find(".corrupt-") != std::string::npos) &&
            !name.ends_with("-wal") && !name.ends_with("-shm") && ReadAll(entry.path()) == bytes)
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path dir = [] {
        engine::DebugLog::SetEchoToStderr(false);
        engine::DebugLog::SetRingCapacity(16);
        std::string pattern = (fs::temp_directory_path() / "orbit-store-fuzz-XXXXXX").string();
        Check(mkdtemp(pattern.data()) != nullptr);
        return fs::path(pattern);
    }();
    for (const auto& entry : fs::directory_iterator(dir))
        fs::remove_all(entry.path());
    if (size < 4)
        return 0;
    const size_t fileSize =
        std::min<size_t>(size - 4, data[0] | data[1] << 8 | data[2] << 16 | size_t{data[3]} << 24);
    const std::string_view file(reinterpret_cast<const char*>(data) + 4, fileSize);
    const std::string_view log(reinterpret_cast<const char*>(data) + 4 + fileSize,
                               size - 4 - fileSize);
    WriteAll(dir / "prefs.sqlite3", file);
    if (!log.empty())
        WriteAll(dir / "prefs.sqlite3-wal", log);

    std::unique_ptr<engine::PreferenceStore> store = engine::OpenPreferenceStore(dir.string());
    const engine::PreferenceStatus status = store->Status();
    Check(status < engine::PreferenceStatus::MAX_PREFERENCE_STATUS);
    Check(!store->StatusText().empty());
    (void)store->GetInt("level", -1);
    (void)store->GetString("musicVol");
    if (status != engine::PreferenceStatus::OK || fileSize == 0) {
        // Whatever was not taken as a sound store of the game's own stays as it was found.
        Check(fileSize == 0 || Kept(dir, file));
    }
    const bool saved = store->SetInt("level", 31);
    Check(store->GetInt("level", -1) == 31);
    store.reset();
    if (saved) {
        store = engine::OpenPreferenceStore(dir.string());
        Check(store->GetInt("level", -1) == 31);
        Check(store->IntegrityCheck());
    }
    return 0;
}
