#include "engine/DebugLog.h"
#include "engine/Random.h"
#include "engine/prefs/SqlitePreferenceStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace engine;
namespace fs = std::filesystem;

// A power cut, simulated: the writer runs on a file layer that keeps, next to every file, the
// image it had at its last sync ("<file>.durable") and the writes made since ("<file>.pending"),
// and stops dead at a chosen write or sync. Afterwards each file is put back to its last synced
// image plus a random part of the later writes (a disk cache flushes some, in any order), and a
// file never synced is gone. A store that returns from a set before the set is synced loses it
// here; one that relies on write order without syncing is found damaged.
namespace {

const char* const DURABLE = ".durable";
const char* const PENDING = ".pending";

struct Op {
    bool truncate;
    sqlite3_int64 offset; // write offset, or the new size
    std::string bytes;
};

struct FileState {
    std::string path;
    std::vector<Op> pending; // since the last sync
    int log = -1;            // the same writes, for the one who restores the disk
};

// One write (or, with length -1, a truncation to `offset`) in the pending log.
struct LoggedOp {
    int64_t offset;
    int64_t length;
};

void Record(FileState& state, Op op) {
    LoggedOp header{op.offset, op.truncate ? -1 : static_cast<int64_t>(op.bytes.size())};
    if (write(state.log, &header, sizeof header) != sizeof header ||
        write(state.log, op.bytes.data(), op.bytes.size()) != static_cast<ssize_t>(op.bytes.size()))
        _exit(8);
    state.pending.push_back(std::move(op));
}

struct CutFile {
    sqlite3_file base;
    sqlite3_file* real;
    FileState* state;
};

sqlite3_vfs* sReal = nullptr;
sqlite3_vfs sCutVfs;
sqlite3_io_methods sMethods;
long sOpsLeft = 0;

sqlite3_file* Real(sqlite3_file* f) {
    return reinterpret_cast<CutFile*>(f)->real;
}

void Tick() {
    if (--sOpsLeft <= 0)
        _exit(0); // the power goes out here
}

// Brings the durable image up to what the file holds now.
void MakeDurable(FileState& state) {
    const std::string shadow = state.path + DURABLE;
    if (!fs::exists(shadow)) {
        fs::copy_file(state.path, shadow, fs::copy_options::overwrite_existing);
    } else {
        int fd = open(shadow.c_str(), O_WRONLY);
        for (const Op& op : state.pending) {
            if (op.truncate) {
                if (ftruncate(fd, op.offset) != 0)
                    _exit(7);
            } else if (pwrite(fd, op.bytes.data(), op.bytes.size(), op.offset) !=
                       static_cast<ssize_t>(op.bytes.size())) {
                _exit(7);
            }
        }
        close(fd);
    }
    state.pending.clear();
    if (ftruncate(state.log, 0) != 0)
        _exit(7);
}

int CutClose(sqlite3_file* f) {
    CutFile* file = reinterpret_cast<CutFile*>(f);
    int rc = file->real->pMethods->xClose(file->real);
    sqlite3_free(file->real);
    if (file->state)
        close(file->state->log);
    delete file->state;
    return rc;
}
int CutRead(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
    return Real(f)->pMethods->xRead(Real(f), out, amount, offset);
}
int CutWrite(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    Tick();
    CutFile* file = reinterpret_cast<CutFile*>(f);
    if (file->state)
        Record(*file->state, {false, offset, std::string(static_cast<const char*>(data), amount)});
    return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
}
int CutTruncate(sqlite3_file* f, sqlite3_int64 size) {
    CutFile* file = reinterpret_cast<CutFile*>(f);
    if (file->state)
        Record(*file->state, {true, size, {}});
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int CutSync(sqlite3_file* f, int flags) {
    Tick();
    // The durable image is the model of the disk, so the real sync is not needed.
    (void)flags;
    CutFile* file = reinterpret_cast<CutFile*>(f);
    if (file->state)
        MakeDurable(*file->state);
    return SQLITE_OK;
}
int CutFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int CutLock(sqlite3_file* f, int lock) {
    return Real(f)->pMethods->xLock(Real(f), lock);
}
int CutUnlock(sqlite3_file* f, int lock) {
    return Real(f)->pMethods->xUnlock(Real(f), lock);
}
int CutCheckReserved(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int CutFileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int CutSectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int CutDevice(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int CutShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
}
int CutShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void CutShmBarrier(sqlite3_file* f) {
    Real(f)->pMethods->xShmBarrier(Real(f));
}
int CutShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
int CutFetch(sqlite3_file*, sqlite3_int64, int, void** out) {
    *out = nullptr; // no memory-mapped reads, so every change goes through CutWrite
    return SQLITE_OK;
}
int CutUnfetch(sqlite3_file*, sqlite3_int64, void*) {
    return SQLITE_OK;
}

int CutOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    CutFile* file = reinterpret_cast<CutFile*>(f);
    file->base.pMethods = nullptr;
    file->real = static_cast<sqlite3_file*>(sqlite3_malloc(sReal->szOsFile));
    file->state = nullptr;
    int rc = sReal->xOpen(sReal, name, file->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        sqlite3_free(file->real);
        return rc;
    }
    if (name && (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_WAL)))
        file->state = new FileState{
            name,
            {},
            open((std::string(name) + PENDING).c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644)};
    file->base.pMethods = &sMethods;
    return SQLITE_OK;
}

int CutDelete(sqlite3_vfs*, const char* name, int syncDir) {
    std::error_code ec;
    fs::remove(std::string(name) + DURABLE, ec);
    fs::remove(std::string(name) + PENDING, ec);
    (void)syncDir; // the model needs no real directory sync either
    return sReal->xDelete(sReal, name, 0);
}

// Every store of the test runs on the cut layer (so the checks after a cut cost no real syncs
// either); the usual layer comes back when the test ends.
struct CutVfsInstalled {
    CutVfsInstalled() { InstallCutVfs(); }
    ~CutVfsInstalled() { sqlite3_vfs_unregister(&sCutVfs); }
    static void InstallCutVfs();
};

void CutVfsInstalled::InstallCutVfs() {
    sReal = sqlite3_vfs_find(nullptr);
    sCutVfs = *sReal;
    sCutVfs.zName = "power-cut";
    sCutVfs.szOsFile = sizeof(CutFile);
    sCutVfs.xOpen = CutOpen;
    sCutVfs.xDelete = CutDelete;
    sMethods = {3,           CutClose,  CutRead,    CutWrite,         CutTruncate,    CutSync,
                CutFileSize, CutLock,   CutUnlock,  CutCheckReserved, CutFileControl, CutSectorSize,
                CutDevice,   CutShmMap, CutShmLock, CutShmBarrier,    CutShmUnmap,    CutFetch,
                CutUnfetch};
    sqlite3_vfs_register(&sCutVfs, 1);
}

bool IsShadow(const fs::path& p) {
    return p.extension() == DURABLE || p.extension() == PENDING;
}

// Some of the writes since the last sync, each reached the disk or not.
void ApplySomePending(const fs::path& file, RandomGenerator& chance) {
    std::ifstream log(file.string() + PENDING, std::ios::binary);
    int fd = open(file.c_str(), O_WRONLY);
    LoggedOp op{};
    while (fd >= 0 && log.read(reinterpret_cast<char*>(&op), sizeof op)) {
        std::string bytes(op.length > 0 ? static_cast<size_t>(op.length) : 0, '\0');
        log.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (chance.Range(0, 2) == 0)
            continue;
        if (op.length < 0)
            EXPECT_EQ(ftruncate(fd, op.offset), 0);
        else
            EXPECT_EQ(pwrite(fd, bytes.data(), bytes.size(), op.offset),
                      static_cast<ssize_t>(bytes.size()));
    }
    if (fd >= 0)
        close(fd);
}

// What the disk holds after the cut.
void LoseUnsyncedWrites(const std::string& dir, RandomGenerator& chance) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir))
        if (!IsShadow(entry.path()))
            files.push_back(entry.path());
    for (const fs::path& p : files) {
        const fs::path shadow = p.string() + DURABLE;
        if (p.string().ends_with("-shm") || !fs::exists(shadow)) {
            fs::remove(p);
        } else {
            fs::copy_file(shadow, p, fs::copy_options::overwrite_existing);
            ApplySomePending(p, chance);
        }
        std::error_code ec;
        fs::remove(p.string() + PENDING, ec);
    }
}

// After a clean check, what is on disk is durable again.
void TakeDurableImages(const std::string& dir) {
    std::vector<fs::path> entries;
    for (const auto& entry : fs::directory_iterator(dir))
        entries.push_back(entry.path());
    for (const fs::path& p : entries) {
        if (p.extension() == PENDING) {
            fs::remove(p);
        } else if (p.extension() == DURABLE) {
            if (!fs::exists(p.string().substr(0, p.string().size() - std::strlen(DURABLE))))
                fs::remove(p);
        } else if (!p.string().ends_with("-shm")) {
            fs::copy_file(p, p.string() + DURABLE, fs::copy_options::overwrite_existing);
        }
    }
}

std::string KeyFor(int value) {
    return "k" + std::to_string(value % 8);
}

} // namespace

TEST(PreferencePowerCut, SetsThatReturnedSurviveACutAtAnyWriteOrSync) {
    std::string dir = (fs::temp_directory_path() / "orbit-cut-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(dir.data()));
    CutVfsInstalled cutLayer;
    sOpsLeft = std::numeric_limits<long>::max();
    RandomGenerator where(77);
    std::map<std::string, int> confirmed;
    std::set<int> inFlight;
    int totalReports = 0;

    const int rounds = 200;
    for (int round = 0; round < rounds; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const int first = (round + 1) * 1000;
        const long cutAfter = where.Range(1, 120);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            DebugLog::SetEchoToStderr(false);
            sOpsLeft = cutAfter;
            auto store = OpenPreferenceStore(dir);
            for (int value = first; value < first + 999; ++value) {
                if (!store->SetInt(KeyFor(value), value))
                    _exit(3);
                if (write(fds[1], &value, sizeof value) != sizeof value)
                    _exit(4);
            }
            _exit(5);
        }
        close(fds[1]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "round " << round << ": the writer ended with status " << status;
        std::vector<int> reports;
        int value = 0;
        while (read(fds[0], &value, sizeof value) == sizeof value)
            reports.push_back(value);
        close(fds[0]);
        for (int v : reports)
            confirmed[KeyFor(v)] = v;
        inFlight.insert(first + static_cast<int>(reports.size()));
        totalReports += static_cast<int>(reports.size());

        LoseUnsyncedWrites(dir, where);
        {
            std::unique_ptr<SqlitePreferenceStore> store;
            ASSERT_EQ(SqlitePreferenceStore::Open(dir + "/prefs.sqlite3", store),
                      SqlitePreferenceStore::OpenResult::OPENED)
                << "round " << round;
            ASSERT_TRUE(store->IntegrityCheck()) << "round " << round;
            for (const auto& [key, expected] : confirmed) {
                const int stored = store->GetInt(key, -1);
                const bool unreported =
                    stored > expected && inFlight.count(stored) == 1 && KeyFor(stored) == key;
                ASSERT_TRUE(stored == expected || unreported)
                    << "round " << round << " (cut after " << cutAfter << " operations): " << key
                    << " holds " << stored << ", its last returned set was " << expected;
            }
        }
        TakeDurableImages(dir);
    }
    EXPECT_GT(totalReports, rounds); // cuts fell both during set-up and between sets
    std::error_code ec;
    fs::remove_all(dir, ec);
}
