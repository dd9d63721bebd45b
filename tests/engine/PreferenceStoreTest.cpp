/*
 * Runs the preference stores through GoogleTest: first one contract that the in-memory and the
 * SQLite store must both meet, then the ways a database on disk can go wrong. The disk tests share
 * a pattern: fill a store, close it, spoil, lock or restrict its file, open it again, and compare
 * status, values and bytes. Closing before touching the file matters, since SQLite folds its
 * write-ahead log into the main file when the last connection closes. Log checks read a ring
 * shared between tests, so it is cleared before the open or save being watched.
 */
#include "engine/DebugLog.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/SqlitePreferenceStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A fresh directory per test, removed afterwards.
class TempDir {
public:
    // The name has to end in six X characters, because mkdtemp replaces them in place to make the
    // directory unique. After the call the pattern itself is the real path; on failure the path
    // stays empty.
    explicit TempDir(const char* name = "orbit-prefs-XXXXXX") {
        std::string pattern = (fs::temp_directory_path() / name).string();
        mPath = mkdtemp(pattern.data()) ? pattern : "";
    }
    ~TempDir() {
        // The error_code overloads report failure without throwing, so clean-up cannot throw out
        // of the destructor while a failed test is unwinding.
        std::error_code ec;
        fs::permissions(mPath, fs::perms::owner_all, ec); // a test may have made it read-only
        fs::remove_all(mPath, ec);
    }
    const std::string& Path() const { return mPath; }
    std::string File(const std::string& name = "prefs.sqlite3") const {
        return (fs::path(mPath) / name).string();
    }

private:
    std::string mPath;
};

// A file that cannot be opened reads as an empty string, so a test that cares about the difference
// checks that the file exists first.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file. The stream is a temporary, so it is flushed and closed before the
// function returns and the next open sees the bytes.
void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Sorting is needed because directory order is unspecified. It also puts a moved database before
// its own journal, since a name sorts ahead of the same name with "-wal" added; the tests rely on
// that when they take element 0 as the database.
std::vector<fs::path> MovedAside(const std::string& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
            found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

// Pairs a label with a factory, so that one test body can run against several stores. The factory
// gets the test's directory, which the memory store ignores.
struct StoreMaker {
    const char* name;
    std::function<std::unique_ptr<PreferenceStore>(const TempDir&)> make;
};

// GoogleTest finds this by argument-dependent lookup and prints the label; without it a failure
// would show the parameter as raw bytes.
void PrintTo(const StoreMaker& maker, std::ostream* out) {
    *out << maker.name;
}

// The directory belongs to the fixture while the store is a local of the test body, so the store
// closes before its directory is removed.
class PreferenceContract : public ::testing::TestWithParam<StoreMaker> {
protected:
    TempDir mDir;
};

} // namespace

TEST_P(PreferenceContract, EntriesRoundTripWithKindsAndDefaults) {
    std::unique_ptr<PreferenceStore> store = GetParam().make(mDir);
    // The defaults passed here differ from the values stored later, so a getter that returned its
    // default after a set would be noticed.
    EXPECT_EQ(store->GetInt("level", -9999), -9999);
    EXPECT_EQ(store->GetString("musicVol", "1"), "1");
    EXPECT_FALSE(store->HasKey("level"));

    // Keys and values are data, never SQL; odd bytes pass through unchanged.
    const std::string nasty = "x'); DROP TABLE prefs; --";
    // The explicit length keeps the zero byte; built from the literal alone, the string would stop
    // at "a". The check further down that key "a" is absent proves the key was not cut at that
    // byte.
    const std::string withNul("a\0b", 3);
    ASSERT_TRUE(store->SetInt("level", 12));
    // The lowest 32-bit int, written as a subtraction because 2147483648 does not fit an int
    // literal.
    ASSERT_TRUE(store->SetInt("neg", -2147483647 - 1));
    ASSERT_TRUE(store->SetString("musicVol", "0"));
    ASSERT_TRUE(store->SetString(nasty, nasty));
    ASSERT_TRUE(store->SetString(withNul, "gr\xc3\xbcn"));
    ASSERT_TRUE(store->SetString("empty", ""));
    EXPECT_EQ(store->GetInt("level"), 12);
    EXPECT_EQ(store->GetInt("neg"), -2147483647 - 1);
    EXPECT_EQ(store->GetString("musicVol"), "0");
    EXPECT_EQ(store->GetString(nasty), nasty);
    EXPECT_EQ(store->GetString(withNul), "gr\xc3\xbcn");
    EXPECT_FALSE(store->HasKey("a"));
    // An empty string is a stored value, not a missing one: the key exists and the default "d"
    // must not come back.
    EXPECT_TRUE(store->HasKey("empty"));
    EXPECT_EQ(store->GetString("empty", "d"), "");

    // One kind per key: the other getter sees the default, a set of the other kind replaces.
    EXPECT_EQ(store->GetString("level", "none"), "none");
    EXPECT_EQ(store->GetInt("musicVol", 7), 7);
    ASSERT_TRUE(store->SetString("level", "13"));
    EXPECT_EQ(store->GetInt("level", -1), -1);
    EXPECT_EQ(store->GetString("level"), "13");

    ASSERT_TRUE(store->DeleteKey("level"));
    // Deleting a key that does not exist counts as success, so callers need not test for it first.
    ASSERT_TRUE(store->DeleteKey("never-there"));
    EXPECT_FALSE(store->HasKey("level"));
    EXPECT_TRUE(store->HasKey("musicVol"));
    ASSERT_TRUE(store->DeleteAll());
    EXPECT_FALSE(store->HasKey("musicVol"));
    EXPECT_FALSE(store->HasKey(nasty));
    // Clearing must leave a store that still works, so a value is written and read once more
    // before the final integrity check.
    ASSERT_TRUE(store->SetInt("score", 3400));
    EXPECT_EQ(store->GetInt("score"), 3400);
    EXPECT_TRUE(store->IntegrityCheck());
    EXPECT_EQ(store->Status(), PreferenceStatus::OK);
}

// Runs the contract once per store. The last lambda turns the label into the test name's suffix,
// which GoogleTest limits to letters, digits and underscores, so a label with spaces would not do.
INSTANTIATE_TEST_SUITE_P(
    Stores, PreferenceContract,
    ::testing::Values(
        StoreMaker{"memory",
                   [](const TempDir&) { return std::make_unique<MemoryPreferenceStore>(); }},
        StoreMaker{"sqlite", [](const TempDir& dir) { return OpenPreferenceStore(dir.Path()); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SqlitePreferenceStore, ValuesSurviveARestartInWalMode) {
    TempDir dir;
    // Neither "a" nor "b" exists yet, so opening the store has to create the whole chain of
    // directories.
    const std::string nested = (fs::path(dir.Path()) / "a" / "b").string();
    {
        auto store = OpenPreferenceStore(nested);
        ASSERT_TRUE(store->SetInt("level", 9));
        ASSERT_TRUE(store->SetString("cutscene0", "y"));
        ASSERT_TRUE(store->SetInt("gone", 1));
        ASSERT_TRUE(store->DeleteKey("gone"));
    }
    auto store = OpenPreferenceStore(nested);
    EXPECT_EQ(store->Status(), PreferenceStatus::OK);
    EXPECT_EQ(store->GetInt("level"), 9);
    EXPECT_EQ(store->GetString("cutscene0"), "y");
    EXPECT_FALSE(store->HasKey("gone"));

    // A second, plain SQLite connection asks for the journal mode. WAL mode is recorded in the
    // database file, so the answer tells how the store left the file and not just how its own
    // connection is set up.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((fs::path(nested) / "prefs.sqlite3").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

TEST(SqlitePreferenceStore, ANumberTooWideForAnIntReadsAsAbsent) {
    TempDir dir;
    { ASSERT_TRUE(OpenPreferenceStore(dir.Path())->SetInt("level", 3)); }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((fs::path(dir.Path()) / "prefs.sqlite3").c_str(), &db), SQLITE_OK);
    // SQLite integers hold 64 bits, so the column can carry a number that the int interface
    // cannot. 4294967301 is 2^32 + 5; cutting it to 32 bits would give a believable 5, which is
    // why the getter must return the default.
    ASSERT_EQ(sqlite3_exec(db, "UPDATE prefs SET value = 4294967301 WHERE key = 'level'", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    DebugLog::ClearRing();
    auto store = OpenPreferenceStore(dir.Path());
    EXPECT_EQ(store->GetInt("level", -1), -1) << "not narrowed to 5";
    EXPECT_TRUE(DebugLog::Contains("out of range"));
}

// Both cases expect the same recovery: the bad file keeps its bytes under a new name, a new store
// takes its place, and the status says RESET. The second round then checks that an earlier rescued
// file survives a later one.
TEST(SqlitePreferenceStore, UnreadableFilesAreMovedAsideNeverDeleted) {
    struct Case {
        const char* name;
        // An ASSERT macro returns from the function it stands in, so these callbacks must return
        // void, and a failed ASSERT ends only the callback.
        std::function<void(const std::string& path)> spoil;
    };
    const std::vector<Case> cases = {
        {"not a database",
         [](const std::string& path) {
             WriteAll(path, "level:System.Int32_12;score:System.Int32_3400;");
             WriteAll(path + "-wal", "stale journal");
         }},
        {"damaged pages",
         [](const std::string& path) {
             {
                 // The inner scope closes the store before the file is read. 400 values of 200
                 // characters come to 80,000 bytes, enough to spread over many pages.
                 auto store = OpenPreferenceStore(fs::path(path).parent_path().string());
                 for (int i = 0; i < 400; ++i)
                     ASSERT_TRUE(
                         store->SetString("key" + std::to_string(i), std::string(200, 'v')));
             }
             // Fold the journal in, then scribble over the middle of the file.
             std::string bytes = ReadAll(path);
             // The file must reach past its first 4096 bytes for the damage to hit anything. The
             // check also keeps the unsigned subtraction in the loop bound below from wrapping
             // round.
             ASSERT_GT(bytes.size(), 8192u);
             // Starting at 4096 leaves the SQLite header at the front of the file intact, so it
             // still looks like a database and the damage shows only in the pages behind it.
             for (size_t i = 4096; i < bytes.size() - 1024; i += 7)
                 bytes[i] = static_cast<char>(0xA5);
             WriteAll(path, bytes);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.File();
        c.spoil(path);
        // The bytes are taken after the spoiling and before the open, because the open renames the
        // file.
        const std::string original = ReadAll(path);
        // Only the first case leaves a journal behind. Where there is one, it must move along with
        // its database and keep the matching name.
        const bool hadWal = fs::exists(path + "-wal");
        const std::string originalWal = hadWal ? ReadAll(path + "-wal") : "";

        DebugLog::ClearRing();
        auto store = OpenPreferenceStore(dir.Path());
        EXPECT_EQ(store->Status(), PreferenceStatus::RESET);
        EXPECT_TRUE(DebugLog::Contains("moved it to"));
        EXPECT_TRUE(store->SetInt("level", 1));
        EXPECT_EQ(store->GetInt("level"), 1);
        EXPECT_TRUE(store->IntegrityCheck());

        std::vector<fs::path> aside = MovedAside(dir.Path());
        ASSERT_FALSE(aside.empty());
        EXPECT_EQ(ReadAll(aside[0].string()), original);
        if (hadWal) {
            EXPECT_EQ(ReadAll(aside[0].string() + "-wal"), originalWal);
        }

        // A second spoiled file does not overwrite the first one moved aside.
        store.reset();
        WriteAll(path, "garbage again, a different length");
        // The healthy store may have left journal files; removing them makes sure the second open
        // meets the garbage alone.
        fs::remove(path + "-wal");
        fs::remove(path + "-shm");
        store = OpenPreferenceStore(dir.Path());
        EXPECT_EQ(store->Status(), PreferenceStatus::RESET);
        std::vector<fs::path> asideNow = MovedAside(dir.Path());
        EXPECT_EQ(ReadAll(aside[0].string()), original);
        // The order of the two rescued names is not assumed, so the second file is looked for by
        // its content among everything moved aside.
        bool secondKept = false;
        for (const fs::path& p : asideNow)
            secondKept |= ReadAll(p.string()) == "garbage again, a different length";
        EXPECT_TRUE(secondKept);
    }
}

TEST(SqlitePreferenceStore, ADamagedStoreKeepsEveryRowThatStillReads) {
    // The page that holds `marker`, found in the file at `path` after the journal was folded in.
    constexpr size_t PAGE = 4096;
    // The type byte is needed because the marker may also occur elsewhere: in this kind of b-tree,
    // interior pages hold keys as well. The search goes on until a hit lies in a page whose first
    // byte matches, and gives npos when none does.
    auto pageOf = [](const std::string& bytes, const std::string& marker, char pageType) {
        for (size_t at = bytes.find(marker); at != std::string::npos;
             at = bytes.find(marker, at + 1)) {
            // Integer division rounds the offset down to the start of its page: 10000 / 4096 is 2,
            // so the page starts at 8192.
            const size_t page = at / PAGE * PAGE;
            if (bytes[page] == pageType)
                return page;
        }
        return std::string::npos;
    };
    struct Case {
        const char* name;
        /// Spoils the folded-in file's bytes.
        std::function<void(std::string& bytes)> spoil;
        // Samples and not a full list: the keys named here must still be present after the repair,
        // and those in the next field must be gone.
        std::vector<std::string> kept;
        std::vector<std::string> lost;
        const char* told;
    };
    const std::vector<Case> cases = {
        {"an overflow page of one long value",
         [&](std::string& bytes) {
             // The first page of the long value's chain: its link to the next page is broken.
             size_t page = PAGE;
             // An overflow page starts with the four-byte number of the next page, followed by
             // content. A page with 64 letters "c" right after those four bytes therefore belongs
             // to the long value.
             while (page < bytes.size() && bytes.compare(page + 4, 64, std::string(64, 'c')) != 0)
                 page += PAGE;
             ASSERT_LT(page, bytes.size());
             // Page numbers are stored big-endian, so the link now names page 4294967280, far past
             // the end of this file. The row's key stays readable but its value cannot be followed
             // to the end.
             bytes.replace(page, 4, "\xff\xff\xff\xf0", 4);
         },
         {"level", "score", "booster0", "musicVol", "key0", "key599"},
         {"cutscene3"},
         "Saved progress was damaged and repaired: 604 saved values were kept, 1 was lost."},
        {"one leaf page among many",
         [&](std::string& bytes) {
             const size_t page = pageOf(bytes, "key300", 0x0a); // a leaf of the table
             ASSERT_NE(page, std::string::npos);
             // 0x55 is not a valid b-tree page type, so the whole leaf becomes unreadable. How
             // many neighbours of key300 shared that leaf depends on how the rows were packed, so
             // this case names no lost keys and expects only the word "lost" in the message.
             bytes[page] = 0x55;
         },
         {"level", "score", "booster0", "musicVol", "key0", "key599"},
         {},
         "lost"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        {
            auto store = OpenPreferenceStore(dir.Path());
            ASSERT_TRUE(store->SetInt("level", 30));
            ASSERT_TRUE(store->SetInt("score", 123456));
            ASSERT_TRUE(store->SetInt("booster0", 4));
            ASSERT_TRUE(store->SetString("musicVol", "0"));
            // These 600 rows and the four short ones above make the 604 kept values in the first
            // case's message; cutscene3 is the 605th row and the one lost.
            for (int i = 0; i < 600; ++i)
                ASSERT_TRUE(store->SetString("key" + std::to_string(i), std::string(40, 'v')));
            // 20,000 bytes cannot fit in a 4096-byte page, which forces SQLite to put the value in
            // a chain of overflow pages.
            ASSERT_TRUE(store->SetString("cutscene3", std::string(20000, 'c')));
        }
        std::string bytes = ReadAll(dir.File());
        c.spoil(bytes);
        WriteAll(dir.File(), bytes);

        DebugLog::ClearRing();
        auto store = OpenPreferenceStore(dir.Path());
        EXPECT_EQ(store->Status(), PreferenceStatus::SALVAGED);
        EXPECT_NE(store->StatusText().find(c.told), std::string::npos) << store->StatusText();
        EXPECT_TRUE(store->IntegrityCheck());
        EXPECT_EQ(store->GetInt("level"), 30);
        EXPECT_EQ(store->GetInt("score"), 123456);
        for (const std::string& key : c.kept)
            EXPECT_TRUE(store->HasKey(key)) << key;
        for (const std::string& key : c.lost)
            EXPECT_FALSE(store->HasKey(key)) << key;
        std::vector<fs::path> aside = MovedAside(dir.Path());
        // Journal files moved along with the database are left out, so that the count below is of
        // databases only.
        std::erase_if(aside, [](const fs::path& p) {
            return p.string().ends_with("-wal") || p.string().ends_with("-shm");
        });
        ASSERT_EQ(aside.size(), 1u);
        // The rescued file must equal the damaged bytes exactly: the repair may read the old file
        // but not alter it.
        EXPECT_EQ(ReadAll(aside[0].string()), bytes);

        // What was kept is in the fresh file for good.
        store.reset();
        store = OpenPreferenceStore(dir.Path());
        // OK and not SALVAGED: the repair happens once, and the next open finds an ordinary store.
        EXPECT_EQ(store->Status(), PreferenceStatus::OK);
        EXPECT_EQ(store->GetInt("level"), 30);
        EXPECT_EQ(store->GetInt("booster0"), 4);
    }
}

TEST(SqlitePreferenceStore, NoPlaceToWriteFallsBackToMemory) {
    TempDir dir;
    // A plain file stands where a directory is needed. Unlike a permission, this stops the open
    // even when the tests run as root.
    const std::string blocker = dir.File("not-a-dir");
    WriteAll(blocker, "x");
    DebugLog::ClearRing();
    auto store = OpenPreferenceStore((fs::path(blocker) / "data").string());
    EXPECT_EQ(store->Status(), PreferenceStatus::MEMORY_ONLY);
    EXPECT_TRUE(DebugLog::Contains("no store could be opened"));
    // False means "not on disk", not "ignored": the value can be read at once and waits in memory
    // for a later write.
    EXPECT_FALSE(store->SetInt("level", 4)) << "nothing is stored for good";
    EXPECT_EQ(store->GetInt("level"), 4);

    // Once the place is there, the open is tried again and what waited is written.
    fs::remove(blocker);
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(store->Status(), PreferenceStatus::OK);
    store.reset();
    EXPECT_EQ(OpenPreferenceStore((fs::path(blocker) / "data").string())->GetInt("level"), 4);
}

// Runs `body` in a child process, as a user without the right to write other users' files when
// the tests run as root, and returns what it printed.
std::string InChildWithoutRoot(const std::function<std::string()>& body) {
    // The pipe carries the child's result back, since memory written after a fork is not shared
    // with the parent.
    int fds[2];
    if (pipe(fds) != 0)
        return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        constexpr uid_t NOBODY = 65534;
        // The group has to go first: once the user id is no longer root, the process may not
        // change its group.
        if (geteuid() == 0 && (setgid(NOBODY) != 0 || setuid(NOBODY) != 0))
            _exit(1);
        const std::string out = body();
        // _exit keeps the child from returning into the test, where it would run the remaining
        // checks and remove the directory the parent still uses.
        _exit(write(fds[1], out.data(), out.size()) == static_cast<ssize_t>(out.size()) ? 0 : 1);
    }
    // The parent must close its copy of the write end, or the read loop below would never see the
    // end of the data.
    close(fds[1]);
    std::string out;
    char buffer[256];
    // Read gives 0 at the end of the data and a negative number on error, and both end the loop.
    // Draining the pipe before waiting means the child cannot get stuck on a full pipe.
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return out;
}

// A store that cannot be written must still show the newest commit, including one that is only in
// the log, while sets are refused on disk but visible for the rest of the run.
TEST(SqlitePreferenceStore, ReadOnlyFileKeepsItsValuesAndRefusesSets) {
    TempDir dir("orbit-prefs %?#-XXXXXX"); // characters a file address must escape
    {
        auto store = OpenPreferenceStore(dir.Path());
        ASSERT_TRUE(store->SetInt("level", 37));
    }
    // A game killed after it saved level 38: that commit lives only in the write-ahead log.
    const pid_t child = fork();
    if (child == 0) {
        auto store = OpenPreferenceStore(dir.Path());
        // Leaving by _exit skips the store's destructor, so no closing connection folds the log
        // into the main file. That is what keeps level 38 out of the main file.
        _exit(store->SetInt("level", 38) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_GT(fs::file_size(dir.File() + "-wal"), 0u);

    const fs::perms readable =
        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    const fs::perms enterable =
        fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    for (const char* suffix : {"", "-wal", "-shm"})
        fs::permissions(dir.File() + suffix, readable);
    // mkdtemp makes a directory only its owner can enter, so others need read and search rights
    // for the child to get in. With no write right, no file can be created, renamed or removed
    // there.
    fs::permissions(dir.Path(), readable | enterable);
    const std::string before = ReadAll(dir.File()) + ReadAll(dir.File() + "-wal");

    const std::string seen = InChildWithoutRoot([&] {
        auto store = OpenPreferenceStore(dir.Path());
        std::string out = std::to_string(static_cast<int>(store->Status())) + " " +
                          std::to_string(store->GetInt("level"));
        out += store->SetInt("level", 39) ? " saved" : " refused";
        out += " " + std::to_string(store->GetInt("level"));
        out += store->IntegrityCheck() ? " sound" : " unsound";
        return out;
    });
    // 38 shows that the log was read, since the main file alone holds 37. 39 shows that the
    // refused value is still served from memory.
    EXPECT_EQ(seen, std::to_string(static_cast<int>(PreferenceStatus::READ_ONLY)) +
                        " 38 refused 39 sound");
    EXPECT_EQ(ReadAll(dir.File()) + ReadAll(dir.File() + "-wal"), before);
}

TEST(SqlitePreferenceStore, AFailedSaveWaitsAndIsWrittenAtTheNextChance) {
    struct Case {
        const char* name;
        // Takes the pointer by reference so that the closing case can destroy the store; the
        // checks after it must allow for null.
        std::function<void(std::unique_ptr<PreferenceStore>&)> nextChance;
    };
    const std::vector<Case> cases = {
        {"the next save", [](auto& store) { EXPECT_TRUE(store->SetInt("level", 4)); }},
        {"a flush at a level end", [](auto& store) { EXPECT_TRUE(store->Flush()); }},
        {"the game closing", [](auto& store) { store.reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::unique_ptr<PreferenceStore> store = OpenPreferenceStore(dir.Path());
        ASSERT_TRUE(store->SetInt("level", 3));
        ASSERT_TRUE(store->SetInt("score", 100));

        // A file size limit makes every growing write fail the way a failing disk does.
        rlimit saved{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
        // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
        // write fail with an error that the store can report.
        auto previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit tight = saved;
        // Only the soft limit is lowered, so it can be raised again without privileges. The 1024
        // spare bytes are less than one database page, so even the small delete cannot be logged.
        tight.rlim_cur = static_cast<rlim_t>(fs::file_size(dir.File() + "-wal") + 1024);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
        DebugLog::ClearRing();
        const std::string big(256 * 1024, 'z');
        // Results are kept and checked after the limit is lifted, because the limit holds for any
        // file this process writes, the test report included.
        const bool bigSaved = store->SetString("big", big);
        const bool deleteSaved = store->DeleteKey("score");
        // The limit goes back before the signal handler, so no write can meet the tight limit
        // while the signal is deadly again.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);

        EXPECT_FALSE(bigSaved);
        EXPECT_FALSE(deleteSaved);
        EXPECT_EQ(store->Status(), PreferenceStatus::WRITE_FAILED);
        EXPECT_TRUE(DebugLog::Contains("[error] preferences: saving a value failed"));
        // Until the write succeeds, reads must reflect what waits: the big value is present, the
        // deleted key is gone, and an untouched key still comes from the file.
        EXPECT_EQ(store->GetString("big"), big);
        EXPECT_FALSE(store->HasKey("score"));
        EXPECT_EQ(store->GetInt("level"), 3);

        // Room again: what waited is written at the next chance, and stays after a restart.
        c.nextChance(store);
        if (store) {
            EXPECT_EQ(store->Status(), PreferenceStatus::OK);
            EXPECT_TRUE(store->IntegrityCheck());
        }
        store.reset();
        store = OpenPreferenceStore(dir.Path());
        EXPECT_EQ(store->Status(), PreferenceStatus::OK);
        EXPECT_EQ(store->GetString("big"), big);
        EXPECT_FALSE(store->HasKey("score"));
    }
}

TEST(SqlitePreferenceStore, AStoreAnotherProgramHoldsIsReadAsItStoodAndWrittenOnceFree) {
    struct Case {
        const char* name;
        // BEGIN IMMEDIATE takes the write lock but leaves a WAL database open to readers.
        // Exclusive locking mode keeps its file locks past COMMIT, so other connections cannot
        // even read in the usual way.
        const char* hold;
    };
    const std::vector<Case> cases = {
        {"a write under way", "BEGIN IMMEDIATE"},
        {"the whole file locked", "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                                  "SELECT count(*) FROM prefs; COMMIT; BEGIN EXCLUSIVE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        {
            auto store = OpenPreferenceStore(dir.Path());
            ASSERT_TRUE(store->SetInt("level", 30));
        }
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(dir.File().c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, c.hold, nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(other);

        DebugLog::ClearRing();
        auto store = OpenPreferenceStore(dir.Path());
        EXPECT_EQ(store->Status(), PreferenceStatus::IN_USE);
        EXPECT_TRUE(DebugLog::Contains("in use by another program"));
        EXPECT_EQ(store->GetInt("level"), 30);
        EXPECT_FALSE(store->SetInt("level", 31));
        EXPECT_EQ(store->GetInt("level"), 31);
        EXPECT_FALSE(store->Flush()) << "still held";

        // Closing the connection rolls back its open transaction and frees its locks, which is the
        // moment the waiting level 31 can be written.
        sqlite3_close(other);
        EXPECT_TRUE(store->Flush());
        EXPECT_EQ(store->Status(), PreferenceStatus::OK);
        store.reset();
        EXPECT_EQ(OpenPreferenceStore(dir.Path())->GetInt("level"), 31);
    }
}

TEST(SqlitePreferenceStore, ADatabaseOfAnotherProgramIsLeftByteForByte) {
    // The cases run from plainly foreign tables to near misses: the right table name with other
    // columns, a plausible table under a foreign application_id, and a file with no tables at all
    // but a version number set.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"tables of its own", "CREATE TABLE notes (id INTEGER PRIMARY KEY, text); "
                              "INSERT INTO notes (text) VALUES ('keep me')"},
        {"a table named like ours",
         "CREATE TABLE prefs (a, b, c); INSERT INTO prefs VALUES (1, 2, 3)"},
        {"our table, another's mark",
         "PRAGMA application_id = 1234; "
         "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID"},
        {"a version of its own", "PRAGMA user_version = 7"},
    };
    for (const auto& [name, sql] : cases) {
        SCOPED_TRACE(name);
        TempDir dir;
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(dir.File().c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
        const std::string before = ReadAll(dir.File());

        DebugLog::ClearRing();
        auto store = OpenPreferenceStore(dir.Path());
        EXPECT_EQ(store->Status(), PreferenceStatus::MEMORY_ONLY);
        EXPECT_TRUE(DebugLog::Contains("a database of another program"));
        EXPECT_FALSE(store->SetInt("level", 3)) << "kept only for the run";
        EXPECT_EQ(store->GetInt("level"), 3);
        // The result does not matter here; the call gives the store one more chance to write, so
        // that the byte comparison below covers it too.
        store->Flush();
        store.reset();
        EXPECT_EQ(ReadAll(dir.File()), before);
        std::vector<std::string> files;
        for (const auto& entry : fs::directory_iterator(dir.Path()))
            files.push_back(entry.path().filename().string());
        // No journal and no moved-aside copy may appear: a foreign file is not treated as a
        // damaged one.
        EXPECT_EQ(files, std::vector<std::string>{"prefs.sqlite3"});
    }
}

TEST(PlatformDataDirectory, IsTheAppsOwnFolderUnderTheUserDataHome) {
    TempDir home;
    const char* before = std::getenv("XDG_DATA_HOME");
    // The value is copied because setenv may invalidate the pointer that getenv returned.
    const std::string saved = before ? before : "";
    setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
    const std::string dir = PlatformDataDirectory("orbit-test-app");
    // An unset variable and an empty one are different states, so an unset one is removed again
    // and not set to an empty string.
    if (before)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");

    // The final empty element stands for a trailing slash, and path comparison counts it, so the
    // returned directory must end in a separator.
    EXPECT_EQ(fs::path(dir), fs::path(home.Path()) / "orbit-test-app" / "");
    EXPECT_TRUE(fs::is_directory(dir));
    auto store = OpenPreferenceStore(dir);
    EXPECT_EQ(store->Status(), PreferenceStatus::OK);
    EXPECT_TRUE(fs::exists(fs::path(dir) / "prefs.sqlite3"));
}
