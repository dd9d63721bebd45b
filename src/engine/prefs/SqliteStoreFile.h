#pragma once

// What the SQLite preference store does with its file outside of plain reads and writes: telling
// its own file from another program's, reading every row that still reads from a damaged one, and
// reading a file it may not write from a private copy.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine::prefs {

using Value = std::variant<int, std::string>;
using Values = std::map<std::string, Value, std::less<>>;

/// The table every store keeps its entries in, as SQLite keeps its definition.
inline constexpr const char* TABLE_SQL =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
/// Marks a file as this game's store ("OrbG").
inline constexpr int APPLICATION_ID = 0x4f726247;

/// Runs one statement that may return rows; the first column of each row goes to `rows`.
int Exec(sqlite3* db, const char* sql, std::vector<std::string>* rows = nullptr);

/// The value in column `column` of `stmt` as the store reads it: an integer that fits an int, or
/// a text. Anything else (a wider number, a kind the store never writes) is nothing, with a line in
/// the log naming `key`.
std::optional<Value> ColumnValue(sqlite3_stmt* stmt, int column, std::string_view key);

/// Whose file an open connection looks at, read without writing anything.
enum class Owner { OURS, FOREIGN };
/// SQLITE_OK with `owner` and the file's application id, or the error that stopped the look.
int FindOwner(sqlite3* db, Owner& owner, int& applicationId);

/// Every row that still reads, and the keys whose values did not.
struct Rows {
    Values values;
    std::vector<std::string> lost;
    /// False when part of the table could not even be walked, so keys may be missing unseen.
    bool complete = true;
};
/// Reads the store's table row by row, skipping what fails: the keys are walked from both ends,
/// so one damaged page loses only the rows on it.
Rows ReadEveryRow(sqlite3* db);

/// What a private copy of a store file held.
struct CopyRead {
    /// False when no copy could be made or opened.
    bool read = false;
    bool foreign = false;
    Rows rows;
};
/// Copies the file at `path` and its write-ahead log into a private temporary folder, reads
/// every row from the copy (the log applied) and removes the copy. The file is only read.
CopyRead ReadPrivateCopy(const std::string& path);

/// One sentence for the player about a repaired store.
std::string SalvageText(const Rows& rows);

} // namespace engine::prefs
