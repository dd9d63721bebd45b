#include "engine/prefs/SqlitePreferenceStore.h"

#include "engine/DebugLog.h"
#include "engine/prefs/MemoryPreferenceStore.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>
#include <thread>

namespace engine {

namespace {

// How long a write waits for another process holding the file before it gives up.
constexpr int BUSY_TIMEOUT_MS = 3000;

bool IsCorruption(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool IsBusy(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Runs one statement that may return rows; the first column of each row goes to `rows`.
int Exec(sqlite3* db, const char* sql, std::vector<std::string>* rows = nullptr) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (rows) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            rows->emplace_back(text ? reinterpret_cast<const char*>(text) : "");
        }
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool RowsSayOk(const std::vector<std::string>& rows) {
    return rows.size() == 1 && rows[0] == "ok";
}

std::string ImmutableUri(const std::string& path) {
    std::string uri = "file:";
    const std::string absolute = std::filesystem::absolute(path).string();
    for (unsigned char c : absolute) {
        if (c == '%' || c == '?' || c == '#' || c < 0x21 || c >= 0x7f) {
            static const char HEX[] = "0123456789ABCDEF";
            uri += '%';
            uri += HEX[c >> 4];
            uri += HEX[c & 15];
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri + "?immutable=1";
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &utc);
    return buffer;
}

bool Exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

} // namespace

std::string_view PreferenceStatusText(PreferenceStatus status) {
    switch (status) {
    case PreferenceStatus::OK:
        return "Progress is saved.";
    case PreferenceStatus::RESET:
        return "Saved progress could not be read and was reset.";
    case PreferenceStatus::READ_ONLY:
        return "Saved progress is read-only: changes last until the game closes.";
    case PreferenceStatus::MEMORY_ONLY:
        return "Progress cannot be saved on this device: changes last until the game closes.";
    case PreferenceStatus::WRITE_FAILED:
        return "Saving failed: recent changes last until the game closes.";
    case PreferenceStatus::MAX_PREFERENCE_STATUS:
        break;
    }
    return "";
}

SqlitePreferenceStore::SqlitePreferenceStore(sqlite3* db, std::string path, bool readOnly)
    : mDb(db), mPath(std::move(path)),
      mStatus(readOnly ? PreferenceStatus::READ_ONLY : PreferenceStatus::OK) {}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    for (sqlite3_stmt* stmt : {mSelect, mUpsert, mDelete, mDeleteAll})
        sqlite3_finalize(stmt);
    sqlite3_close_v2(mDb);
}

bool SqlitePreferenceStore::Prepare() {
    return sqlite3_prepare_v2(mDb, "SELECT value FROM prefs WHERE key = ?1", -1, &mSelect,
                              nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(mDb, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)", -1,
                              &mUpsert, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(mDb, "DELETE FROM prefs WHERE key = ?1", -1, &mDelete, nullptr) ==
               SQLITE_OK &&
           sqlite3_prepare_v2(mDb, "DELETE FROM prefs", -1, &mDeleteAll, nullptr) == SQLITE_OK;
}

SqlitePreferenceStore::OpenResult
SqlitePreferenceStore::Open(const std::string& path,
                            std::unique_ptr<SqlitePreferenceStore>& store) {
    store.reset();
    auto attempt = [&](bool readOnly) -> int {
        sqlite3* db = nullptr;
        // Read-only, the file is opened as immutable: a WAL file needs a writable directory for
        // its shared index, and without one the player's values would not be readable at all.
        int flags = readOnly ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI
                             : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        const std::string name = readOnly ? ImmutableUri(path) : path;
        int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_close_v2(db);
            return rc;
        }
        sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
        // Until the file is known good, closing must not fold the journal into it (or drop the
        // journal), so what is moved aside is what was found.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        std::vector<std::string> rows;
        rc = Exec(db, "PRAGMA integrity_check", &rows);
        if (rc == SQLITE_OK && !RowsSayOk(rows))
            rc = SQLITE_CORRUPT;
        if (rc == SQLITE_OK && !readOnly) {
            // WAL with a full sync at every commit: a returned set survives a kill or power cut.
            rows.clear();
            rc = Exec(db, "PRAGMA journal_mode=WAL", &rows);
            if (rc == SQLITE_OK && (rows.empty() || rows[0] != "wal"))
                rc = SQLITE_CANTOPEN;
            if (rc == SQLITE_OK)
                rc = Exec(db, "PRAGMA synchronous=FULL");
            if (rc == SQLITE_OK)
                rc = Exec(db, "CREATE TABLE IF NOT EXISTS prefs "
                              "(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID");
        }
        if (rc == SQLITE_OK) {
            if (!readOnly)
                sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
            store.reset(new SqlitePreferenceStore(db, path, readOnly));
            if (!store->Prepare()) {
                rc = sqlite3_errcode(db);
                if (rc == SQLITE_OK)
                    rc = SQLITE_ERROR;
                store.reset(); // closes db
                return rc;
            }
            return SQLITE_OK;
        }
        sqlite3_close_v2(db);
        return rc;
    };

    // Two processes setting up a new file at once can collide on the journal switch, where
    // SQLite reports busy at once instead of waiting; a short retry settles it.
    int rc = attempt(false);
    for (int retry = 1; IsBusy(rc) && retry <= 10; ++retry) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10 * retry));
        rc = attempt(false);
    }
    if (rc == SQLITE_OK)
        return OpenResult::OPENED;
    if (IsCorruption(rc))
        return OpenResult::CORRUPT;
    DebugLog::LogWarning("preferences: cannot open " + path + " for writing (" +
                         sqlite3_errstr(rc) + ")");
    // A file another process holds is not read behind its back. A read-only look that finds
    // damage is not proof either (it cannot apply the journal), so nothing is moved for it.
    if (IsBusy(rc) || !Exists(path))
        return OpenResult::FAILED;
    return attempt(true) == SQLITE_OK ? OpenResult::READ_ONLY : OpenResult::FAILED;
}

std::string SqlitePreferenceStore::MoveAside(const std::string& path) {
    const std::string base = path + ".corrupt-" + UtcStamp();
    std::string target = base;
    for (int n = 1; Exists(target) || Exists(target + "-wal"); ++n)
        target = base + "-" + std::to_string(n);
    std::error_code ec;
    std::filesystem::rename(path, target, ec);
    if (ec) {
        DebugLog::LogError("preferences: cannot move " + path + " aside: " + ec.message());
        return {};
    }
    // A journal left next to a fresh file would be replayed into it, so it travels too.
    for (const char* suffix : {"-wal", "-shm"}) {
        if (!Exists(path + suffix))
            continue;
        std::filesystem::rename(path + suffix, target + suffix, ec);
        if (ec) {
            DebugLog::LogError("preferences: cannot move " + path + suffix +
                               " aside: " + ec.message());
            return {};
        }
    }
    return target;
}

std::optional<SqlitePreferenceStore::Value>
SqlitePreferenceStore::Read(std::string_view key) const {
    if (auto it = mUnsaved.find(key); it != mUnsaved.end())
        return it->second;
    if (mUnsavedClearAll)
        return std::nullopt;
    sqlite3_reset(mSelect);
    sqlite3_bind_text(mSelect, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(mSelect);
    std::optional<Value> result;
    if (rc == SQLITE_ROW) {
        switch (sqlite3_column_type(mSelect, 0)) {
        case SQLITE_INTEGER: {
            // The store only writes ints; a wider number comes from a damaged or edited file, and
            // narrowing it would hand the game a made-up value.
            const sqlite3_int64 number = sqlite3_column_int64(mSelect, 0);
            if (number >= std::numeric_limits<int>::min() &&
                number <= std::numeric_limits<int>::max())
                result = static_cast<int>(number);
            else
                DebugLog::LogWarning("preferences: '" + std::string(key) +
                                     "' holds a number out of range; using the default");
            break;
        }
        case SQLITE_TEXT: {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(mSelect, 0));
            result = std::string(text, static_cast<size_t>(sqlite3_column_bytes(mSelect, 0)));
            break;
        }
        default: // a kind this store never writes
            break;
        }
    } else if (rc != SQLITE_DONE) {
        DebugLog::LogWarning("preferences: read failed: " + std::string(sqlite3_errmsg(mDb)));
    }
    sqlite3_reset(mSelect);
    sqlite3_clear_bindings(mSelect);
    return result;
}

void SqlitePreferenceStore::WriteFailed(const char* what) {
    if (mStatus != PreferenceStatus::WRITE_FAILED && mStatus != PreferenceStatus::READ_ONLY)
        DebugLog::LogError(std::string("preferences: ") + what + " failed on " + mPath + " (" +
                           sqlite3_errmsg(mDb) + "); changes are kept only until the game closes");
    if (mStatus != PreferenceStatus::READ_ONLY)
        mStatus = PreferenceStatus::WRITE_FAILED;
}

bool SqlitePreferenceStore::Write(std::string_view key, const Value& value) {
    bool ok = false;
    if (mStatus != PreferenceStatus::READ_ONLY) {
        sqlite3_reset(mUpsert);
        sqlite3_bind_text(mUpsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (const int* number = std::get_if<int>(&value))
            sqlite3_bind_int64(mUpsert, 2, *number);
        else {
            const std::string& text = std::get<std::string>(value);
            sqlite3_bind_text(mUpsert, 2, text.data(), static_cast<int>(text.size()),
                              SQLITE_TRANSIENT);
        }
        ok = sqlite3_step(mUpsert) == SQLITE_DONE;
        if (!ok)
            WriteFailed("saving a value");
        sqlite3_reset(mUpsert);
        sqlite3_clear_bindings(mUpsert);
    }
    if (ok && !mUnsavedClearAll) {
        if (auto it = mUnsaved.find(key); it != mUnsaved.end())
            mUnsaved.erase(it);
    } else {
        mUnsaved.insert_or_assign(std::string(key), value);
    }
    return ok;
}

int SqlitePreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    std::optional<Value> value = Read(key);
    const int* number = value ? std::get_if<int>(&*value) : nullptr;
    return number ? *number : defaultValue;
}

std::string SqlitePreferenceStore::GetString(std::string_view key,
                                             std::string_view defaultValue) const {
    std::optional<Value> value = Read(key);
    const std::string* text = value ? std::get_if<std::string>(&*value) : nullptr;
    return text ? *text : std::string(defaultValue);
}

bool SqlitePreferenceStore::SetInt(std::string_view key, int value) {
    return Write(key, value);
}

bool SqlitePreferenceStore::SetString(std::string_view key, std::string_view value) {
    return Write(key, std::string(value));
}

bool SqlitePreferenceStore::HasKey(std::string_view key) const {
    return Read(key).has_value();
}

bool SqlitePreferenceStore::DeleteKey(std::string_view key) {
    bool ok = false;
    if (mStatus != PreferenceStatus::READ_ONLY) {
        sqlite3_reset(mDelete);
        sqlite3_bind_text(mDelete, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        ok = sqlite3_step(mDelete) == SQLITE_DONE;
        if (!ok)
            WriteFailed("deleting a value");
        sqlite3_reset(mDelete);
        sqlite3_clear_bindings(mDelete);
    }
    if (ok) {
        if (auto it = mUnsaved.find(key); it != mUnsaved.end())
            mUnsaved.erase(it);
    } else {
        mUnsaved.insert_or_assign(std::string(key), std::nullopt);
    }
    return ok;
}

bool SqlitePreferenceStore::DeleteAll() {
    bool ok = false;
    if (mStatus != PreferenceStatus::READ_ONLY) {
        sqlite3_reset(mDeleteAll);
        ok = sqlite3_step(mDeleteAll) == SQLITE_DONE;
        if (!ok)
            WriteFailed("deleting all values");
        sqlite3_reset(mDeleteAll);
    }
    mUnsaved.clear();
    mUnsavedClearAll = !ok;
    return ok;
}

bool SqlitePreferenceStore::IntegrityCheck() {
    std::vector<std::string> rows;
    int rc = Exec(mDb, "PRAGMA integrity_check", &rows);
    if (rc == SQLITE_OK && RowsSayOk(rows))
        return true;
    std::string detail = rc != SQLITE_OK ? sqlite3_errstr(rc) : (rows.empty() ? "" : rows[0]);
    DebugLog::LogError("preferences: integrity check of " + mPath + " failed: " + detail);
    return false;
}

std::unique_ptr<PreferenceStore> OpenPreferenceStore(const std::string& dataDir,
                                                     const std::string& fileName) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec)
        DebugLog::LogWarning("preferences: cannot create " + dataDir + ": " + ec.message());
    const std::string path = (std::filesystem::path(dataDir) / fileName).string();

    std::unique_ptr<SqlitePreferenceStore> store;
    switch (SqlitePreferenceStore::Open(path, store)) {
    case SqlitePreferenceStore::OpenResult::OPENED:
        return store;
    case SqlitePreferenceStore::OpenResult::READ_ONLY:
        DebugLog::LogWarning("preferences: " + path +
                             " is read-only; changes are kept only until the game closes");
        return store;
    case SqlitePreferenceStore::OpenResult::CORRUPT: {
        std::string moved = SqlitePreferenceStore::MoveAside(path);
        if (moved.empty())
            break;
        DebugLog::LogWarning("preferences: " + path + " could not be read; moved it to " + moved +
                             " and started a fresh store");
        if (SqlitePreferenceStore::Open(path, store) == SqlitePreferenceStore::OpenResult::OPENED) {
            store->MarkReset();
            return store;
        }
        break;
    }
    case SqlitePreferenceStore::OpenResult::FAILED:
    case SqlitePreferenceStore::OpenResult::MAX_OPEN_RESULT:
        break;
    }
    DebugLog::LogError("preferences: no store could be opened in " + dataDir +
                       "; progress is kept only until the game closes");
    return std::make_unique<MemoryPreferenceStore>(PreferenceStatus::MEMORY_ONLY);
}

} // namespace engine
