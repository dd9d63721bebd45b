#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {

/// What the game can tell the player about its saved settings and progress.
enum class PreferenceStatus {
    OK = 0,
    /// The old store could not be read and was moved aside; this run started from a fresh one.
    RESET = 1,
    /// The store could be read but not written: changes last only for this run.
    READ_ONLY = 2,
    /// No store could be opened at all: everything lives in memory for this run.
    MEMORY_ONLY = 3,
    /// Writing failed (lost permission, a failing disk): changes wait to be written again.
    WRITE_FAILED = 4,
    /// Another program holds the store: it was read as it stood, and changes wait until it is free.
    IN_USE = 5,
    /// The disk is full: changes wait until there is room.
    DISK_FULL = 6,
    /// The old store was damaged and moved aside: what could still be read was kept in a fresh one.
    SALVAGED = 7,
    MAX_PREFERENCE_STATUS = 8
};

/// A short sentence for a status, fit for a settings screen or a log line.
std::string_view PreferenceStatusText(PreferenceStatus status);

/// Integer and string entries under string keys that survive restarts. A key holds one kind at a
/// time: setting an integer replaces a string under the same key and the other way round, and a
/// getter of the other kind sees the default.
class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual std::string GetString(std::string_view key,
                                  std::string_view defaultValue = {}) const = 0;
    /// True once the value is stored for good. False when it could not be made durable; the value
    /// still reads back for the rest of this run.
    virtual bool SetInt(std::string_view key, int value) = 0;
    virtual bool SetString(std::string_view key, std::string_view value) = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual bool DeleteKey(std::string_view key) = 0;
    virtual bool DeleteAll() = 0;

    /// Runs the store's own consistency check; true when it is sound.
    virtual bool IntegrityCheck() = 0;
    virtual PreferenceStatus Status() const = 0;
    /// What the status means for the player, with what this store knows of it (what a repair
    /// kept and lost, say).
    virtual std::string StatusText() const { return std::string(PreferenceStatusText(Status())); }
    /// Writes what is still waiting to be saved, opening the file again first when it was in use
    /// or could not be opened for writing. True when nothing is left waiting.
    virtual bool Flush() { return true; }
};

/// Opens the store file `fileName` in `dataDir` (created when missing). Never fails: a damaged
/// file is moved aside and what still reads of it is kept in a fresh one, a file held by another
/// program or an unwritable place yields a store read as it stood, a file of another program is
/// left as it is, and the status says which.
std::unique_ptr<PreferenceStore> OpenPreferenceStore(const std::string& dataDir,
                                                     const std::string& fileName = "prefs.sqlite3");

} // namespace engine
