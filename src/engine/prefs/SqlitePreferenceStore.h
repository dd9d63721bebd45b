#pragma once

#include "engine/prefs/PreferenceStore.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// The preference store on disk: one SQLite file in WAL mode with synchronous=FULL, so a set that
/// has returned true survives a killed process and a power cut. Every statement is prepared once
/// with bound parameters; a busy timeout lets two processes share the file.
///
/// When a write fails (full disk, read-only file) the value is kept in memory for this run, the
/// set returns false, the status turns to WRITE_FAILED and the log says so once.
class SqlitePreferenceStore : public PreferenceStore {
public:
    /// How an open went.
    enum class OpenResult {
        OPENED = 0,
        READ_ONLY = 1,
        CORRUPT = 2,
        FAILED = 3,
        MAX_OPEN_RESULT = 4
    };

    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    /// Opens (or creates) the file. On CORRUPT or FAILED `store` is left empty; nothing is moved.
    static OpenResult Open(const std::string& path, std::unique_ptr<SqlitePreferenceStore>& store);
    /// Renames the file and its -wal and -shm companions to "<path>.corrupt-<UTC time>" (with a
    /// number added when that name is taken). Returns the new name of the main file, or empty.
    static std::string MoveAside(const std::string& path);

    int GetInt(std::string_view key, int defaultValue = 0) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    bool SetInt(std::string_view key, int value) override;
    bool SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    bool DeleteKey(std::string_view key) override;
    bool DeleteAll() override;
    bool IntegrityCheck() override;
    PreferenceStatus Status() const override { return mStatus; }

    /// Marks the store as a fresh replacement of one moved aside.
    void MarkReset() {
        if (mStatus == PreferenceStatus::OK)
            mStatus = PreferenceStatus::RESET;
    }
    const std::string& Path() const { return mPath; }

private:
    using Value = std::variant<int, std::string>;

    SqlitePreferenceStore(sqlite3* db, std::string path, bool readOnly);
    bool Prepare();
    std::optional<Value> Read(std::string_view key) const;
    bool Write(std::string_view key, const Value& value);
    void WriteFailed(const char* what);

    sqlite3* mDb = nullptr;
    std::string mPath;
    sqlite3_stmt* mSelect = nullptr;
    sqlite3_stmt* mUpsert = nullptr;
    sqlite3_stmt* mDelete = nullptr;
    sqlite3_stmt* mDeleteAll = nullptr;
    PreferenceStatus mStatus = PreferenceStatus::OK;
    /// What could not be written this run: a value, or nullopt for a key deleted in memory only.
    std::map<std::string, std::optional<Value>, std::less<>> mUnsaved;
    /// A delete-all that could not be written hides every stored entry for this run.
    bool mUnsavedClearAll = false;
};

} // namespace engine
