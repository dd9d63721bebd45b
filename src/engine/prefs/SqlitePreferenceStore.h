#pragma once

#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/SqliteStoreFile.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// The preference store on disk: one SQLite file in WAL mode with synchronous=FULL, so a set that
/// has returned true survives a killed process and a power cut. Every statement is prepared once
/// with bound parameters.
///
/// A value that cannot be written (full disk, a file held by another program, an I/O error) keeps
/// waiting in memory: it reads back for the rest of the run and is written with the next set, at
/// Flush and when the store closes. A store opened without a writable file (read-only media, a
/// file in use, no file at all) serves what the file held and tries the file again at Flush.
class SqlitePreferenceStore : public PreferenceStore {
public:
    /// How an open went.
    enum class OpenResult {
        OPENED = 0,
        /// The file may not be written: `store` serves what it holds, its log applied.
        READ_ONLY = 1,
        CORRUPT = 2,
        FAILED = 3,
        /// Another program holds the file: `store` serves what it held at the open.
        IN_USE = 4,
        /// A database of another program: left exactly as it was, `store` empty.
        FOREIGN = 5,
        MAX_OPEN_RESULT = 6
    };

    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    /// Opens (or creates) the file, waiting about a second at most for another program that holds
    /// it. On CORRUPT, FAILED or FOREIGN `store` is left empty and nothing is written or moved.
    static OpenResult Open(const std::string& path, std::unique_ptr<SqlitePreferenceStore>& store);
    /// A store on no file yet, starting from `values`, that tries to open `path` at each Flush.
    static std::unique_ptr<SqlitePreferenceStore>
    Waiting(const std::string& path, prefs::Values values, PreferenceStatus status);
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
    std::string StatusText() const override;
    bool Flush() override;

    /// Marks the store as a fresh replacement of one moved aside.
    void MarkReset() {
        if (mStatus == PreferenceStatus::OK)
            mStatus = PreferenceStatus::RESET;
    }
    /// Writes what was saved from a damaged store into this fresh one and says so.
    bool AdoptSalvage(const prefs::Rows& rows);
    const std::string& Path() const { return mPath; }
    /// True while the store has a file it writes to.
    bool IsWritable() const { return mDb != nullptr; }

private:
    using Value = prefs::Value;

    SqlitePreferenceStore(sqlite3* db, std::string path);
    bool Prepare();
    void Close();
    /// Opens the file for writing again; true when it now has one.
    bool Reopen(int waitMs);
    std::optional<Value> Read(std::string_view key) const;
    /// Writes everything waiting in one transaction; true when nothing is left waiting.
    bool WritePending();
    void WriteFailed(int rc);

    sqlite3* mDb = nullptr;
    std::string mPath;
    sqlite3_stmt* mSelect = nullptr;
    sqlite3_stmt* mUpsert = nullptr;
    sqlite3_stmt* mDelete = nullptr;
    sqlite3_stmt* mDeleteAll = nullptr;
    PreferenceStatus mStatus = PreferenceStatus::OK;
    /// A sentence that says more than the status alone, or empty.
    std::string mStatusText;
    /// Without a writable file: what the file held when it was read.
    prefs::Values mSnapshot;
    /// What waits to be written: a value, or nullopt for a key to delete.
    std::map<std::string, std::optional<Value>, std::less<>> mPending;
    /// A delete-all waits to be written; it hides every stored entry until then.
    bool mPendingClearAll = false;
};

} // namespace engine
