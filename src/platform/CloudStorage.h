#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

using Bytes = std::vector<uint8_t>;

/// Where the saved-games client keeps each saved game's bytes under its name. Its operations
/// run on the client's worker thread; each returns an error text, empty on success.
class CloudStorage {
public:
    /// A saved game larger than this is refused, read or written.
    static constexpr std::size_t MAX_BYTES = 1 << 20;

    virtual ~CloudStorage() = default;
    /// The saved game's bytes; a saved game never written reads as empty.
    virtual std::string Load(const std::string& name, Bytes& data) = 0;
    /// Replaces the saved game whole: afterwards it holds either the old or the new bytes.
    virtual std::string Store(const std::string& name, const Bytes& data) = 0;
    /// Removes the saved game; one that does not exist is no error.
    virtual std::string Remove(const std::string& name) = 0;
    /// For the log: where the saved games live.
    virtual std::string Where() const = 0;
};

/// Saved games that last as long as the object: a device with a cloud but no disk of its own
/// (the auto-player without a data directory, tests).
class MemoryCloud : public CloudStorage {
public:
    std::string Load(const std::string& name, Bytes& data) override;
    std::string Store(const std::string& name, const Bytes& data) override;
    std::string Remove(const std::string& name) override;
    std::string Where() const override { return "memory"; }

private:
    std::mutex mLock;
    std::map<std::string, Bytes> mGames;
};

/// One file per saved game in a folder. A write goes to a temporary file in the same folder,
/// which is flushed and synced, renamed over the old file, and the folder synced: a crash or a
/// power cut at any moment leaves the old or the new bytes, never a mix.
class CloudFolder : public CloudStorage {
public:
    explicit CloudFolder(std::filesystem::path folder) : mFolder(std::move(folder)) {}

    std::string Load(const std::string& name, Bytes& data) override;
    std::string Store(const std::string& name, const Bytes& data) override;
    std::string Remove(const std::string& name) override;
    std::string Where() const override { return mFolder.string(); }

    /// The file that holds a saved game.
    std::filesystem::path FileOf(const std::string& name) const { return mFolder / name; }

private:
    /// Temporary files of writes cut short by a crash, left behind once they are old enough not
    /// to be another device's write still on its way.
    void RemoveStaleTemporaries(const std::string& name) const;

    std::filesystem::path mFolder;
};

/// A name that is safe as a file name on every platform: 1 to 100 of A-Z, a-z, 0-9, "-", "_"
/// and ".", not starting with ".".
bool IsValidSavedGameName(std::string_view name);
/// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past
/// U+10FFFF).
bool IsValidUtf8(const Bytes& data);

} // namespace platform
