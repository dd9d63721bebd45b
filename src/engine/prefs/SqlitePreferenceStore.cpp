/*
 * Keeps preferences in an SQLite table. Every change goes into a map of pending entries first and
 * from there into the file in one transaction; when that fails the entries stay, so reads still
 * see them and the next set, delete or Flush tries them all again. Reads look at the pending
 * entries, then at a pending clear, then in the table, or in a snapshot while there is no
 * connection. OpenPreferenceStore picks the store by what the open found: a connected one, one
 * that waits with a snapshot, a fresh one filled with salvaged values, or plain memory.
 */
#include "engine/prefs/SqlitePreferenceStore.h"

#include "engine/DebugLog.h"
#include "engine/prefs/MemoryPreferenceStore.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <thread>

namespace engine {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// How long an open waits for another program that holds the file, at launch and at a retry.
constexpr int OPEN_WAIT_MS = 1000;
constexpr int RETRY_WAIT_MS = 250;
// How long one save waits for it; once it was found in use, saves do not wait at all.
constexpr int WRITE_WAIT_MS = 1000;

// SQLite keeps the primary result code in the low byte and details above it, so extended codes are
// masked before comparing: SQLITE_CORRUPT_INDEX is 779, and 779 & 0xff gives 11, which is
// SQLITE_CORRUPT.
bool IsCorruption(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool IsBusy(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool IsFull(int rc) {
    return (rc & 0xff) == SQLITE_FULL;
}

// The busy handler of an open: waits in short steps until the open's time is up.
int WaitUntil(void* deadline, int) {
    // Returning 0 makes SQLite give up with a busy error, anything else makes it try the lock
    // again. The deadline is a point in time shared by all statements of the open, so their waits
    // do not add up.
    if (Clock::now() >= *static_cast<Clock::time_point*>(deadline))
        return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return 1;
}

// Gives 15 characters, date and time in UTC with a dash between them. There is no colon or space
// in it, so it can be part of a file name.
std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &utc);
    return buffer;
}

// Looks at the name itself and does not follow links, so a symbolic link that points nowhere still
// counts as existing.
bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// What one open found. db is set only after full success and then belongs to the caller. A foreign
// file comes with rc SQLITE_OK and no db, so rc alone does not tell whether the open worked.
struct Attempt {
    int rc = SQLITE_OK;
    bool foreign = false;
    sqlite3* db = nullptr;
};

// Everything an open does before the file is known to be ours and sound only reads: a file of
// another program, a damaged one, or one held by someone else stays exactly as it was.
Attempt TryOpenForWriting(const std::string& path, Clock::time_point& deadline) {
    Attempt result;
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite falls back to a read-only connection when it may not write the file, and still
    // reports success; this check turns that into an error.
    if (rc == SQLITE_OK && sqlite3_db_readonly(db, "main") == 1)
        rc = SQLITE_READONLY;
    if (rc == SQLITE_OK) {
        sqlite3_busy_handler(db, WaitUntil, &deadline);
        // Until the file is known good, closing must not fold the journal into it (or drop the
        // journal), so what is moved aside or left alone is what was found.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        // The owner is settled first, and a foreign database skips every later step: switching the
        // journal mode would already write to its file.
        prefs::Owner owner = prefs::Owner::OURS;
        int applicationId = 0;
        rc = prefs::FindOwner(db, owner, applicationId);
        result.foreign = rc == SQLITE_OK && owner == prefs::Owner::FOREIGN;
        std::vector<std::string> rows;
        if (rc == SQLITE_OK && !result.foreign) {
            // The check reports damage as rows while the statement itself succeeds; a single row
            // "ok" is the good result. Anything else becomes SQLITE_CORRUPT, so that IsCorruption
            // recognizes it like an error from SQLite.
            rc = prefs::Exec(db, "PRAGMA integrity_check", &rows);
            if (rc == SQLITE_OK && !(rows.size() == 1 && rows[0] == "ok"))
                rc = SQLITE_CORRUPT;
        }
        if (rc == SQLITE_OK && !result.foreign) {
            // WAL with a full sync at every commit: a returned set survives a kill or power cut.
            rows.clear();
            rc = prefs::Exec(db, "PRAGMA journal_mode=WAL", &rows);
            if (rc == SQLITE_OK && (rows.empty() || rows[0] != "wal"))
                rc = SQLITE_CANTOPEN;
        }
        if (rc == SQLITE_OK && !result.foreign)
            rc = prefs::Exec(db, "PRAGMA synchronous=FULL");
        // Taking the write lock here tells a file another program holds at once, not at the
        // first save.
        if (rc == SQLITE_OK && !result.foreign)
            rc = prefs::Exec(db, "BEGIN IMMEDIATE");
        if (rc == SQLITE_OK && !result.foreign) {
            // The 12 characters replaced are the length of "CREATE TABLE", so TABLE_SQL has to
            // begin with exactly these words. The longer form leaves an existing table and its
            // rows alone.
            const std::string create =
                std::string(prefs::TABLE_SQL).replace(0, 12, "CREATE TABLE IF NOT EXISTS");
            rc = prefs::Exec(db, create.c_str());
            // SQLite reports an application id of 0 when none was set. The id is written in the
            // same transaction as the table, so a file gets both or neither.
            if (rc == SQLITE_OK && applicationId == 0)
                rc = prefs::Exec(
                    db, ("PRAGMA application_id=" + std::to_string(prefs::APPLICATION_ID)).c_str());
            if (rc == SQLITE_OK)
                rc = prefs::Exec(db, "COMMIT");
            // Autocommit is off only while a transaction is open. After a failed BEGIN, or an
            // error for which SQLite rolled back by itself, there is nothing left to undo.
            if (rc != SQLITE_OK && !sqlite3_get_autocommit(db))
                prefs::Exec(db, "ROLLBACK");
        }
    }
    result.rc = rc;
    // A failed sqlite3_open_v2 usually still hands out a connection that must be closed; closing
    // null does nothing.
    if (rc != SQLITE_OK || result.foreign) {
        sqlite3_close_v2(db);
        return result;
    }
    // The file is known to be good now, so a close may fold the journal into it again. Setting a
    // timeout also replaces the busy handler, which must not outlive the open: it points at the
    // caller's local deadline.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    sqlite3_busy_timeout(db, WRITE_WAIT_MS);
    result.db = db;
    return result;
}

// waitMs limits the waiting of all attempts together. With 250, an attempt that waited out its
// time ends the loop, while a busy error after 3 ms is tried again some 10 ms later. Any error
// other than busy is returned at once.
Attempt OpenForWriting(const std::string& path, int waitMs) {
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    Attempt attempt = TryOpenForWriting(path, deadline);
    // Two processes setting up a new file at once can collide on the journal switch, where
    // SQLite reports busy at once instead of waiting; trying again settles it.
    while (IsBusy(attempt.rc) && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        attempt = TryOpenForWriting(path, deadline);
    }
    return attempt;
}

std::string Keys(const std::vector<std::string>& keys) {
    std::string text;
    for (const std::string& key : keys)
        text += (text.empty() ? "" : ", ") + key;
    return text;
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
        return "Saving failed: the game keeps trying, and changes are kept until it closes.";
    case PreferenceStatus::IN_USE:
        return "The save is in use by another program: progress is saved once it is free.";
    case PreferenceStatus::DISK_FULL:
        return "The disk is full: progress is saved once there is room again.";
    case PreferenceStatus::SALVAGED:
        return "Saved progress was damaged and repaired: what could be read was kept.";
    case PreferenceStatus::MAX_PREFERENCE_STATUS:
        break;
    }
    // Reached for MAX_PREFERENCE_STATUS and for values outside the enum.
    return "";
}

// Takes over the connection; null makes a store that waits for one.
SqlitePreferenceStore::SqlitePreferenceStore(sqlite3* db, std::string path)
    : mDb(db), mPath(std::move(path)) {}

// The last try to save. Flush may reopen the file and wait for another holder, so destroying a
// store with pending changes can take a while; what still fails is lost with the object.
SqlitePreferenceStore::~SqlitePreferenceStore() {
    if (!Flush())
        DebugLog::LogError("preferences: " + std::to_string(mPending.size()) +
                           " values could not be saved in " + mPath + " before the game closed");
    Close();
}

// Statements go first, since sqlite3_close_v2 keeps a connection alive until its last statement is
// finalized. Both calls accept null, so a store that is half prepared or was never connected
// closes the same way.
void SqlitePreferenceStore::Close() {
    for (sqlite3_stmt** stmt : {&mSelect, &mUpsert, &mDelete, &mDeleteAll}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    sqlite3_close_v2(mDb);
    mDb = nullptr;
}

// Stops at the first failure and leaves the statements made so far to Close. The prefs table must
// exist by now, which TryOpenForWriting has seen to.
bool SqlitePreferenceStore::Prepare() {
    return sqlite3_prepare_v2(mDb, "SELECT value FROM prefs WHERE key = ?1", -1, &mSelect,
                              nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(mDb, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)", -1,
                              &mUpsert, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(mDb, "DELETE FROM prefs WHERE key = ?1", -1, &mDelete, nullptr) ==
               SQLITE_OK &&
           sqlite3_prepare_v2(mDb, "DELETE FROM prefs", -1, &mDeleteAll, nullptr) == SQLITE_OK;
}

// Tries for a writable connection, and reads a private copy only when that fails for a reason
// other than a foreign or damaged file. store is filled for OPENED, IN_USE and READ_ONLY, and
// stays null for the other results.
SqlitePreferenceStore::OpenResult
SqlitePreferenceStore::Open(const std::string& path,
                            std::unique_ptr<SqlitePreferenceStore>& store) {
    store.reset();
    Attempt attempt = OpenForWriting(path, OPEN_WAIT_MS);
    if (attempt.db) {
        store.reset(new SqlitePreferenceStore(attempt.db, path));
        if (store->Prepare())
            return OpenResult::OPENED;
        // The store owns the connection, so dropping it closes the file as well. Nothing is
        // pending yet, so its destructor writes nothing.
        store.reset();
        return OpenResult::FAILED;
    }
    if (attempt.foreign)
        return OpenResult::FOREIGN;
    if (IsCorruption(attempt.rc))
        return OpenResult::CORRUPT;
    DebugLog::LogWarning("preferences: cannot open " + path + " for writing (" +
                         sqlite3_errstr(attempt.rc) + ")");
    if (!Exists(path))
        return OpenResult::FAILED;
    // Read from a copy, so the newest commits in the log are seen and the file is not touched. A
    // look that finds damage is not proof (the file may be half written by its holder), so
    // nothing is moved for it.
    prefs::CopyRead copy = prefs::ReadPrivateCopy(path);
    if (copy.foreign)
        return OpenResult::FOREIGN;
    if (!copy.read)
        return OpenResult::FAILED;
    // The error of the failed open, not the copy, decides between the two: a busy file may become
    // free, anything else counts as read-only.
    const bool busy = IsBusy(attempt.rc);
    store = Waiting(path, std::move(copy.rows.values),
                    busy ? PreferenceStatus::IN_USE : PreferenceStatus::READ_ONLY);
    return busy ? OpenResult::IN_USE : OpenResult::READ_ONLY;
}

// Makes a store without a connection: reads come from the snapshot, and changes stay pending and
// return false until a Flush gets the file open.
std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Waiting(const std::string& path,
                                                                      prefs::Values values,
                                                                      PreferenceStatus status) {
    std::unique_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore(nullptr, path));
    store->mSnapshot = std::move(values);
    store->mStatus = status;
    return store;
}

// Renames the database and then its journal files to one common new name, and returns that name.
// The result is empty as soon as one rename fails.
std::string SqlitePreferenceStore::MoveAside(const std::string& path) {
    const std::string base = path + ".corrupt-" + UtcStamp();
    // Two moves within one second get the same stamp, so a taken base leads to base-1, then
    // base-2. A leftover "-wal" blocks a name too, because a rename would silently replace it and
    // SQLite pairs a journal with its database by name.
    std::string target = base;
    for (int n = 1; Exists(target) || Exists(target + "-wal"); ++n)
        target = base + "-" + std::to_string(n);
    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec) {
        DebugLog::LogError("preferences: cannot move " + path + " aside: " + ec.message());
        return {};
    }
    // A journal left next to a fresh file would be replayed into it, so it travels too.
    for (const char* suffix : {"-wal", "-shm"}) {
        if (!Exists(path + suffix))
            continue;
        fs::rename(path + suffix, target + suffix, ec);
        if (ec) {
            DebugLog::LogError("preferences: cannot move " + path + suffix +
                               " aside: " + ec.message());
            return {};
        }
    }
    return target;
}

// Gives a waiting store its connection, and does nothing when it has one. Pending changes are not
// written here; Flush does that next.
bool SqlitePreferenceStore::Reopen(int waitMs) {
    if (mDb)
        return true;
    if (mStatus == PreferenceStatus::MEMORY_ONLY) {
        // The data directory may not have been there to open at launch.
        std::error_code ec;
        fs::create_directories(fs::path(mPath).parent_path(), ec);
    }
    Attempt attempt = OpenForWriting(mPath, waitMs);
    if (!attempt.db)
        return false;
    mDb = attempt.db;
    // Close sets mDb back to null, so the store counts as waiting again and a later Flush starts
    // over.
    if (!Prepare()) {
        Close();
        return false;
    }
    mSnapshot.clear();
    DebugLog::Log("preferences: " + mPath + " can be written again");
    return true;
}

// Looks through the layers from newest to oldest. A pending entry without a value is a delete and
// ends the search: with "a" = 3 in the table and its delete still waiting, "a" reads as missing.
// After a pending clear, only entries set since then are found.
std::optional<SqlitePreferenceStore::Value>
SqlitePreferenceStore::Read(std::string_view key) const {
    if (auto it = mPending.find(key); it != mPending.end())
        return it->second;
    if (mPendingClearAll)
        return std::nullopt;
    if (!mDb) {
        auto it = mSnapshot.find(key);
        return it != mSnapshot.end() ? std::optional<Value>(it->second) : std::nullopt;
    }
    sqlite3_reset(mSelect);
    // A string_view need not end in a zero byte, so the length is passed along.
    sqlite3_bind_text(mSelect, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(mSelect);
    std::optional<Value> result;
    if (rc == SQLITE_ROW)
        result = prefs::ColumnValue(mSelect, 0, key);
    else if (rc != SQLITE_DONE)
        DebugLog::LogWarning("preferences: read failed: " + std::string(sqlite3_errmsg(mDb)));
    // The value had to be taken before this, as a reset invalidates the column data. The reset
    // also ends the read transaction, which would otherwise stay open and hold back checkpoints of
    // the journal.
    sqlite3_reset(mSelect);
    sqlite3_clear_bindings(mSelect);
    return result;
}

// Turns the error into the status the player sees and leaves the pending entries alone.
void SqlitePreferenceStore::WriteFailed(int rc) {
    const PreferenceStatus status = IsBusy(rc)   ? PreferenceStatus::IN_USE
                                    : IsFull(rc) ? PreferenceStatus::DISK_FULL
                                                 : PreferenceStatus::WRITE_FAILED;
    // Logged only when the status changes, so repeated saves to a full disk give one line and not
    // one each.
    if (status != mStatus)
        DebugLog::LogError("preferences: saving a value failed on " + mPath + " (" +
                           sqlite3_errstr(rc) + "); " + std::to_string(mPending.size()) +
                           " values wait to be written again");
    mStatus = status;
    // While someone else holds the file, a save does not wait for it; a Flush does.
    sqlite3_busy_timeout(mDb, status == PreferenceStatus::IN_USE ? 0 : WRITE_WAIT_MS);
}

// Writes the pending clear and all pending entries in one transaction. They are forgotten only
// after the commit, so a failure at any step leaves them complete for the next try. With nothing
// pending it succeeds even without a connection.
bool SqlitePreferenceStore::WritePending() {
    if (mPending.empty() && !mPendingClearAll)
        return true;
    if (!mDb)
        return false;
    // Takes the write lock at the start, so a file in use shows up here and not after some of the
    // entries.
    int rc = prefs::Exec(mDb, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK && mPendingClearAll) {
        // The clear must come before the entries: DeleteAll emptied the map, so whatever is in it
        // now was set later. DeleteAll followed by SetInt("a", 1) leaves just "a".
        rc = sqlite3_step(mDeleteAll) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(mDb);
        sqlite3_reset(mDeleteAll);
    }
    for (auto it = mPending.begin(); rc == SQLITE_OK && it != mPending.end(); ++it) {
        const std::string& key = it->first;
        // An entry without a value is a delete. SQLITE_STATIC lets SQLite read the strings in
        // place, which requires that mPending does not change until the bindings are cleared
        // below.
        sqlite3_stmt* stmt = it->second ? mUpsert : mDelete;
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (it->second) {
            if (const int* number = std::get_if<int>(&*it->second)) {
                sqlite3_bind_int64(stmt, 2, *number);
            } else {
                const std::string& text = std::get<std::string>(*it->second);
                sqlite3_bind_text(stmt, 2, text.data(), static_cast<int>(text.size()),
                                  SQLITE_STATIC);
            }
        }
        rc = sqlite3_step(stmt) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(mDb);
        // Done after a failed step too, so the statement can be used again and keeps no pointer
        // into mPending.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
    if (rc == SQLITE_OK)
        rc = prefs::Exec(mDb, "COMMIT");
    if (rc != SQLITE_OK) {
        // The result of the rollback is ignored, so WriteFailed gets the error that stopped the
        // write.
        if (!sqlite3_get_autocommit(mDb))
            prefs::Exec(mDb, "ROLLBACK");
        WriteFailed(rc);
        return false;
    }
    // RESET and SALVAGED tell what happened when the store was opened, so a successful write does
    // not wipe them out.
    const bool wasWaiting = !mPending.empty() && mStatus != PreferenceStatus::OK &&
                            mStatus != PreferenceStatus::RESET &&
                            mStatus != PreferenceStatus::SALVAGED;
    if (wasWaiting) {
        DebugLog::Log("preferences: saved the " + std::to_string(mPending.size()) +
                      " values that were waiting");
        mStatus = PreferenceStatus::OK;
        // A busy failure had set the wait to 0.
        sqlite3_busy_timeout(mDb, WRITE_WAIT_MS);
    }
    mPending.clear();
    mPendingClearAll = false;
    return true;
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

// The new value joins whatever still waits, so each set also retries the older changes. False
// means only that it is not in the file yet; Read finds it already.
bool SqlitePreferenceStore::SetInt(std::string_view key, int value) {
    mPending.insert_or_assign(std::string(key), value);
    return WritePending();
}

bool SqlitePreferenceStore::SetString(std::string_view key, std::string_view value) {
    mPending.insert_or_assign(std::string(key), std::string(value));
    return WritePending();
}

bool SqlitePreferenceStore::HasKey(std::string_view key) const {
    return Read(key).has_value();
}

bool SqlitePreferenceStore::DeleteKey(std::string_view key) {
    // The empty entry must stay until the delete is committed. Merely erasing the key from
    // mPending would let the old value from the table or the snapshot show again.
    mPending.insert_or_assign(std::string(key), std::nullopt);
    return WritePending();
}

bool SqlitePreferenceStore::DeleteAll() {
    // Earlier entries have to go, since WritePending applies entries after the clear and would
    // bring them back.
    mPending.clear();
    mPendingClearAll = true;
    return WritePending();
}

// Without pending changes this succeeds at once and does not try to connect, so a waiting store
// that was only read stays on its snapshot.
bool SqlitePreferenceStore::Flush() {
    if (mPending.empty() && !mPendingClearAll)
        return true;
    if (!Reopen(RETRY_WAIT_MS))
        return false;
    // Waits for another holder even if an earlier busy failure had turned waiting off; one more
    // such failure turns it off again.
    sqlite3_busy_timeout(mDb, WRITE_WAIT_MS);
    return WritePending();
}

// Sends the recovered values through the normal pending path. The status becomes SALVAGED only
// once they are committed; otherwise the failure status stands and the values wait like any other
// change.
bool SqlitePreferenceStore::AdoptSalvage(const prefs::Rows& rows) {
    for (const auto& [key, value] : rows.values)
        mPending.insert_or_assign(key, value);
    if (!WritePending())
        return false;
    mStatus = PreferenceStatus::SALVAGED;
    mStatusText = prefs::SalvageText(rows);
    return true;
}

// The detailed text holds only while the status is still SALVAGED; after a later write failure the
// general sentence for that failure is given.
std::string SqlitePreferenceStore::StatusText() const {
    if (mStatus == PreferenceStatus::SALVAGED && !mStatusText.empty())
        return mStatusText;
    return std::string(PreferenceStatusText(mStatus));
}

bool SqlitePreferenceStore::IntegrityCheck() {
    if (!mDb)
        return true; // values held in memory
    std::vector<std::string> rows;
    int rc = prefs::Exec(mDb, "PRAGMA integrity_check", &rows);
    if (rc == SQLITE_OK && rows.size() == 1 && rows[0] == "ok")
        return true;
    // The check can return many rows, one for each problem; the log gets the first.
    std::string detail = rc != SQLITE_OK ? sqlite3_errstr(rc) : (rows.empty() ? "" : rows[0]);
    DebugLog::LogError("preferences: integrity check of " + mPath + " failed: " + detail);
    return false;
}

// Gives a store in every case, so callers learn from Status, not from null, how well it went.
std::unique_ptr<PreferenceStore> OpenPreferenceStore(const std::string& dataDir,
                                                     const std::string& fileName) {
    std::error_code ec;
    // A failure is only logged here: the open below shows whether the place can be used.
    fs::create_directories(dataDir, ec);
    if (ec)
        DebugLog::LogWarning("preferences: cannot create " + dataDir + ": " + ec.message());
    const std::string path = (fs::path(dataDir) / fileName).string();

    std::unique_ptr<SqlitePreferenceStore> store;
    switch (SqlitePreferenceStore::Open(path, store)) {
    case SqlitePreferenceStore::OpenResult::OPENED:
        return store;
    case SqlitePreferenceStore::OpenResult::READ_ONLY:
        DebugLog::LogWarning("preferences: " + path +
                             " is read-only; changes are kept only until the game closes");
        return store;
    case SqlitePreferenceStore::OpenResult::IN_USE:
        DebugLog::LogWarning("preferences: " + path +
                             " is in use by another program; read it as it stood, and changes "
                             "wait until it is free");
        return store;
    case SqlitePreferenceStore::OpenResult::FOREIGN:
        DebugLog::LogError("preferences: " + path +
                           " is a database of another program; left it as it is, and progress "
                           "is kept only until the game closes");
        // A plain memory store knows no path, so no later Flush touches the foreign file.
        return std::make_unique<MemoryPreferenceStore>(PreferenceStatus::MEMORY_ONLY);
    case SqlitePreferenceStore::OpenResult::CORRUPT: {
        // Whatever still reads is kept: one damaged page must not cost the player everything.
        prefs::CopyRead salvage = prefs::ReadPrivateCopy(path);
        // The salvage above has to come first, while the database and its journal still have their
        // names.
        std::string moved = SqlitePreferenceStore::MoveAside(path);
        if (moved.empty())
            break;
        DebugLog::LogWarning("preferences: " + path + " could not be read; moved it to " + moved +
                             " and started a fresh store");
        if (SqlitePreferenceStore::Open(path, store) != SqlitePreferenceStore::OpenResult::OPENED)
            return SqlitePreferenceStore::Waiting(path, std::move(salvage.rows.values),
                                                  PreferenceStatus::MEMORY_ONLY);
        // With nothing recovered the player is told of a reset, with at least one value of a
        // repair.
        if (salvage.rows.values.empty()) {
            store->MarkReset();
            return store;
        }
        DebugLog::LogWarning(
            "preferences: kept " + std::to_string(salvage.rows.values.size()) +
            " values of the damaged store" +
            (salvage.rows.lost.empty() ? std::string() : "; lost " + Keys(salvage.rows.lost)) +
            (salvage.rows.complete ? "" : "; part of it could not be walked"));
        // The result can be ignored: if the write fails, the values stay pending and the status
        // says why.
        store->AdoptSalvage(salvage.rows);
        return store;
    }
    case SqlitePreferenceStore::OpenResult::FAILED:
    case SqlitePreferenceStore::OpenResult::MAX_OPEN_RESULT:
        break;
    }
    DebugLog::LogError("preferences: no store could be opened in " + dataDir +
                       "; progress is kept only until the game closes");
    // Unlike the memory store for a foreign file, this one keeps its path: a Flush with changes
    // waiting creates the directory if needed and tries the file again.
    return SqlitePreferenceStore::Waiting(path, {}, PreferenceStatus::MEMORY_ONLY);
}

} // namespace engine
