#include "engine/Random.h"
#include "engine/prefs/SqlitePreferenceStore.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr int KEYS = 8;

std::string MakeTempDir() {
    std::string pattern = (fs::temp_directory_path() / "orbit-crash-XXXXXX").string();
    return mkdtemp(pattern.data()) ? pattern : "";
}

std::string KeyFor(int value) {
    return "k" + std::to_string(value % KEYS);
}

// The child: sets values in a loop and reports each one through the pipe once its set returned.
[[noreturn]] void WriteUntilKilled(const std::string& dir, int first, int reportFd) {
    auto store = OpenPreferenceStore(dir);
    for (int value = first;; ++value) {
        if (!store->SetInt(KeyFor(value), value))
            _exit(3);
        if (write(reportFd, &value, sizeof value) != sizeof value)
            _exit(4);
    }
}

// One report from the child; false at the end of the pipe.
bool ReadOne(int fd, std::vector<int>& reports) {
    int value = 0;
    if (read(fd, &value, sizeof value) != sizeof value)
        return false;
    reports.push_back(value);
    return true;
}

} // namespace

// A process killed at any moment never loses a set that had returned and never damages the file.
TEST(PreferenceCrash, KilledWritersLoseNothingThatReturned) {
    const std::string dir = MakeTempDir();
    ASSERT_FALSE(dir.empty());
    RandomGenerator timing(20240601);
    std::map<std::string, int> confirmed; // newest value per key whose set returned
    std::set<int> inFlight;               // the set each child may have finished unreported
    int totalReports = 0;

    const int rounds = 200;
    for (int round = 0; round < rounds; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const int first = (round + 1) * 1000000;
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            WriteUntilKilled(dir, first, fds[1]);
        }
        close(fds[1]);
        // Half the kills land at a random moment from the start (often while the store opens);
        // the others once a few sets have returned, so they land mid-write however slow the disk.
        std::vector<int> reports;
        if (round % 2 == 0) {
            usleep(static_cast<useconds_t>(timing.Range(0, 9000)));
        } else {
            const size_t wanted = static_cast<size_t>(timing.Range(1, 6));
            while (reports.size() < wanted && ReadOne(fds[0], reports))
                ;
            usleep(static_cast<useconds_t>(timing.Range(0, 1500)));
        }
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;
        while (ReadOne(fds[0], reports))
            ;
        close(fds[0]);
        for (size_t i = 0; i < reports.size(); ++i)
            ASSERT_EQ(reports[i], first + static_cast<int>(i));
        for (int value : reports)
            confirmed[KeyFor(value)] = value;
        inFlight.insert(first + static_cast<int>(reports.size()));
        totalReports += static_cast<int>(reports.size());

        std::unique_ptr<SqlitePreferenceStore> store;
        ASSERT_EQ(SqlitePreferenceStore::Open(dir + "/prefs.sqlite3", store),
                  SqlitePreferenceStore::OpenResult::OPENED)
            << "round " << round;
        ASSERT_TRUE(store->IntegrityCheck()) << "round " << round;
        for (const auto& [key, value] : confirmed) {
            const int stored = store->GetInt(key, -1);
            const bool unreported =
                stored > value && inFlight.count(stored) == 1 && KeyFor(stored) == key;
            ASSERT_TRUE(stored == value || unreported)
                << "round " << round << ": " << key << " holds " << stored << ", expected "
                << value;
        }
    }
    // The kills must have landed both before and during writing for the test to mean anything.
    EXPECT_GE(totalReports, rounds / 2);
    std::error_code ec;
    fs::remove_all(dir, ec);
}

// Two processes writing the same file at once: every value reaches it and the file stays sound.
TEST(PreferenceCrash, TwoProcessesShareOneFile) {
    const std::string dir = MakeTempDir();
    ASSERT_FALSE(dir.empty());
    const int sets = 100;
    std::vector<pid_t> children;
    for (int id = 1; id <= 2; ++id) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Each waits for the other about a second at most; a set that meets the other's
            // write lock for longer waits to be written at a later set or flush, never lost.
            auto store = OpenPreferenceStore(dir);
            if (store->Status() != PreferenceStatus::OK &&
                store->Status() != PreferenceStatus::IN_USE)
                _exit(2);
            for (int n = 0; n < sets; ++n) {
                const std::string own = "p" + std::to_string(id) + "_" + std::to_string(n % 20);
                store->SetInt(own, n);
                store->SetInt("shared", id * 1000 + n);
            }
            for (int tries = 0; !store->Flush(); ++tries)
                if (tries == 100)
                    _exit(3);
            _exit(0);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    auto store = OpenPreferenceStore(dir);
    ASSERT_EQ(store->Status(), PreferenceStatus::OK);
    EXPECT_TRUE(store->IntegrityCheck());
    for (int id = 1; id <= 2; ++id)
        for (int k = 0; k < 20; ++k)
            EXPECT_EQ(store->GetInt("p" + std::to_string(id) + "_" + std::to_string(k), -1),
                      sets - 20 + k);
    const int shared = store->GetInt("shared", -1);
    EXPECT_TRUE(shared == 1000 + sets - 1 || shared == 2000 + sets - 1) << shared;
    std::error_code ec;
    fs::remove_all(dir, ec);
}
