#include "engine/prefs/SqliteStoreFile.h"

#include "engine/DebugLog.h"

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <set>
#include <system_error>

namespace engine::prefs {

namespace fs = std::filesystem;

namespace {

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column)))
                : std::string();
}

int PragmaInt(sqlite3* db, const char* sql, int& value) {
    std::vector<std::string> rows;
    const int rc = Exec(db, sql, &rows);
    value = rc == SQLITE_OK && !rows.empty() ? std::atoi(rows[0].c_str()) : 0;
    return rc;
}

/// Walks the table in one order until the end or the first failure, taking each key and, when
/// `values` is given, its value; true when it reached the end.
bool Walk(sqlite3* db, const char* sql, std::set<std::string>& keys, Values* values) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return false;
    }
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        std::string key = ColumnText(stmt, 0);
        if (values) {
            if (std::optional<Value> value = ColumnValue(stmt, 1, key))
                values->insert_or_assign(key, std::move(*value));
        }
        keys.insert(std::move(key));
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE;
}

/// A private folder that is removed with everything in it.
class PrivateFolder {
public:
    PrivateFolder() {
        std::error_code ec;
        std::string pattern = (fs::temp_directory_path(ec) / "orbit-prefs-copy-XXXXXX").string();
        if (!ec && mkdtemp(pattern.data()))
            mPath = pattern;
    }
    ~PrivateFolder() {
        std::error_code ec;
        if (!mPath.empty())
            fs::remove_all(mPath, ec);
    }
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    const std::string& Path() const { return mPath; }

private:
    std::string mPath;
};

/// Copies `from` to `to` as a file its owner may write, so SQLite can apply its log there.
bool CopyForReading(const std::string& from, const std::string& to) {
    std::error_code ec;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (!ec)
        fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write, ec);
    return !ec;
}

std::string Count(size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

} // namespace

int Exec(sqlite3* db, const char* sql, std::vector<std::string>* rows) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (rows)
            rows->push_back(ColumnText(stmt, 0));
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::optional<Value> ColumnValue(sqlite3_stmt* stmt, int column, std::string_view key) {
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER: {
        // The store only writes ints; a wider number comes from a damaged or edited file, and
        // narrowing it would hand the game a made-up value.
        const sqlite3_int64 number = sqlite3_column_int64(stmt, column);
        if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())
            return static_cast<int>(number);
        DebugLog::LogWarning("preferences: '" + std::string(key) +
                             "' holds a number out of range; using the default");
        return std::nullopt;
    }
    case SQLITE_TEXT:
        return ColumnText(stmt, column);
    default: // a kind this store never writes
        return std::nullopt;
    }
}

int FindOwner(sqlite3* db, Owner& owner, int& applicationId) {
    owner = Owner::FOREIGN;
    int userVersion = 0;
    int rc = PragmaInt(db, "PRAGMA application_id", applicationId);
    if (rc == SQLITE_OK)
        rc = PragmaInt(db, "PRAGMA user_version", userVersion);
    sqlite3_stmt* stmt = nullptr;
    if (rc == SQLITE_OK)
        rc =
            sqlite3_prepare_v2(db, "SELECT type, name, sql FROM sqlite_schema", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return rc;
    }
    // A file marked as ours is ours whatever its damage; an unmarked one (stores made before the
    // mark, or a file just created) only when it holds nothing but the store's table.
    bool onlyOurTable = true;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        onlyOurTable = onlyOurTable && ColumnText(stmt, 0) == "table" &&
                       ColumnText(stmt, 1) == "prefs" && ColumnText(stmt, 2) == TABLE_SQL;
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        return rc;
    if (applicationId == APPLICATION_ID || (applicationId == 0 && userVersion == 0 && onlyOurTable))
        owner = Owner::OURS;
    return SQLITE_OK;
}

Rows ReadEveryRow(sqlite3* db) {
    Rows rows;
    std::set<std::string> keys;
    // A walk stops at a damaged row; walking back from the other end reads the rows beyond it.
    // A walk of the keys alone passes a row whose value is damaged, so the lost are named.
    if (!Walk(db, "SELECT key, value FROM prefs ORDER BY key", keys, &rows.values))
        Walk(db, "SELECT key, value FROM prefs ORDER BY key DESC", keys, &rows.values);
    if (!Walk(db, "SELECT key FROM prefs ORDER BY key", keys, nullptr)) {
        rows.complete = false;
        Walk(db, "SELECT key FROM prefs ORDER BY key DESC", keys, nullptr);
    }
    sqlite3_stmt* one = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &one, nullptr) !=
        SQLITE_OK) {
        sqlite3_finalize(one);
        one = nullptr;
    }
    for (const std::string& key : keys) {
        if (rows.values.count(key))
            continue;
        // A look-up by key takes another path through the file than the walks did.
        std::optional<Value> value;
        if (one) {
            sqlite3_bind_text(one, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (sqlite3_step(one) == SQLITE_ROW)
                value = ColumnValue(one, 0, key);
            sqlite3_reset(one);
            sqlite3_clear_bindings(one);
        }
        if (value)
            rows.values.emplace(key, std::move(*value));
        else
            rows.lost.push_back(key);
    }
    sqlite3_finalize(one);
    return rows;
}

CopyRead ReadPrivateCopy(const std::string& path) {
    CopyRead result;
    PrivateFolder folder;
    if (folder.Path().empty())
        return result;
    const std::string copy = (fs::path(folder.Path()) / "prefs.sqlite3").string();
    std::error_code ec;
    if (!CopyForReading(path, copy))
        return result;
    // The log holds the newest commits; its index is rebuilt from it, so that is not copied.
    if (fs::exists(path + "-wal", ec) && !CopyForReading(path + "-wal", copy + "-wal"))
        return result;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        result.read = true;
        Owner owner = Owner::OURS;
        int applicationId = 0;
        const int rc = FindOwner(db, owner, applicationId);
        result.foreign = rc == SQLITE_OK && owner == Owner::FOREIGN;
        if (!result.foreign)
            result.rows = ReadEveryRow(db);
    }
    sqlite3_close_v2(db);
    return result;
}

std::string SalvageText(const Rows& rows) {
    std::string text = "Saved progress was damaged and repaired: " +
                       Count(rows.values.size(), "saved value was", "saved values were") + " kept";
    if (rows.lost.empty() && rows.complete)
        return text + ", nothing was lost.";
    if (rows.lost.empty())
        return text + ", some others were lost.";
    return text + ", " + Count(rows.lost.size(), "was", "were") +
           (rows.complete ? " lost." : " lost, perhaps more.");
}

} // namespace engine::prefs
