// The auto-playing game killed outright at random moments, again and again on one data
// directory: after every kill the store must pass its check, the saved level must never be
// below what an earlier run had already saved, and the cloud saved game must be a whole text some
// run wrote (a kill in the middle of a cloud write leaves the old text or the new one).
//
// ORBIT_CRASH_KILLS sets how many kills (none: the test is skipped; ctest runs it under the label
// "crash" with 200).

#include "engine/prefs/SqlitePreferenceStore.h"
#include "platform/CloudStorage.h"
#include "play/CloudTextShape.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

/// Longest a run lives before it is killed; the shortest kills land in the start-up.
constexpr int MAX_LIFE_MS = 1500;

pid_t StartAutoplay(const fs::path& data, const fs::path& log) {
    std::vector<std::string> all = {
        ORBIT_GARDEN_PROGRAM, "--autoplay",  "100000", "--speed",   "0", "--policy", "random",
        "--data-dir",         data.string(), "--log",  log.string()};
    std::vector<char*> argv;
    for (std::string& arg : all)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        dup2(quiet, 2);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

/// The "level" of the last result line the run wrote whole, or -1.
int LastLoggedLevel(const fs::path& log) {
    std::ifstream in(log);
    std::string line;
    int level = -1;
    while (std::getline(in, line)) {
        const std::string key = "\"level\":";
        const size_t at = line.find(key);
        if (at == std::string::npos || line.empty() || line.back() != '}')
            continue;
        level = std::atoi(line.c_str() + at + key.size());
    }
    return level;
}

TEST(CrashSafetyTest, KilledAtRandomTheStoreStaysSoundAndTheLevelNeverGoesBack) {
    const char* kills = std::getenv("ORBIT_CRASH_KILLS");
    if (kills == nullptr || std::atoi(kills) <= 0)
        GTEST_SKIP() << "set ORBIT_CRASH_KILLS to run (ctest -L crash)";
    std::string pattern = (fs::temp_directory_path() / "orbit-crash-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    const fs::path data = dir / "data";

    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> life(0, MAX_LIFE_MS);
    int saved = -1;
    // Every whole cloud text the kills found, and the level each held.
    std::set<std::string> cloudTexts;
    std::set<std::string> cutWrites;
    int cloudLevel = -1;
    for (int kill = 0; kill < std::atoi(kills); ++kill) {
        const fs::path log = dir / "log.jsonl";
        const pid_t pid = StartAutoplay(data, log);
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(life(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // A run that ended by itself before the kill did not get to play.
        ASSERT_TRUE(WIFSIGNALED(status))
            << "run " << kill << " exited with " << WEXITSTATUS(status);

        std::unique_ptr<engine::SqlitePreferenceStore> store;
        if (!fs::exists(data / "prefs.sqlite3"))
            continue; // killed before the store was made
        ASSERT_EQ(engine::SqlitePreferenceStore::Open((data / "prefs.sqlite3").string(), store),
                  engine::SqlitePreferenceStore::OpenResult::OPENED)
            << "after kill " << kill;
        ASSERT_TRUE(store->IntegrityCheck()) << "after kill " << kill;
        const int level = store->GetInt("level", -1);
        EXPECT_GE(level, saved) << "after kill " << kill;
        // A level the run reported played was saved when it started.
        EXPECT_GE(level, LastLoggedLevel(log)) << "after kill " << kill;
        saved = std::max(saved, level);
        store.reset();

        const fs::path cloud = data / "cloud" / "lanternmoonworksorbitgarden";
        if (fs::exists(cloud)) {
            std::ifstream in(cloud, std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), {});
            ASSERT_TRUE(play::IsWholeCloudText(text, true))
                << "torn cloud save after kill " << kill << ": " << text;
            if (const std::optional<int> level = play::CloudInt(text, "level")) {
                EXPECT_GE(*level, cloudLevel) << "cloud save went back after kill " << kill;
                cloudLevel = std::max(cloudLevel, *level);
            }
            cloudTexts.insert(text);
        }
        // A write cut off between its temporary file and the rename leaves the file behind.
        std::error_code ignored;
        for (fs::directory_iterator it(data / "cloud", ignored), end; !ignored && it != end;
             it.increment(ignored)) {
            if (it->path().filename().string().find(".tmp-") != std::string::npos) {
                cutWrites.insert(it->path().filename().string());
            }
        }
    }
    // The runs got far enough to save levels at all.
    EXPECT_GT(saved, 0);
    EXPECT_FALSE(cloudTexts.empty());
    std::cout << "saved level after the last kill: " << saved << "; " << cloudTexts.size()
              << " different whole cloud saves seen, the last at level " << cloudLevel << "; "
              << cutWrites.size() << " kills landed inside a cloud write\n";
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}

} // namespace

namespace {

/// A saved game of `generation`: its number, then filler that repeats it, so a mix of two writes
/// or a cut-off one is seen.
std::string Generation(int generation) {
    const std::string tag = "gen" + std::to_string(generation) + ";";
    std::string text;
    while (text.size() < (512u << 10)) {
        text += tag;
    }
    return text;
}

TEST(CrashSafetyTest, ACloudWriteKilledAnywhereLeavesTheOldOrTheNewSavedGame) {
    std::string pattern = (fs::temp_directory_path() / "orbit-cloud-kill-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path folder = fs::path(pattern) / "cloud";
    platform::CloudFolder cloud(folder);
    std::mt19937 random(5);
    std::uniform_int_distribution<int> life(0, 40);
    int lastSeen = -1;
    std::set<std::string> cutOff;
    for (int kill = 0; kill < 40; ++kill) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (int generation = lastSeen + 1;; ++generation) {
                const std::string text = Generation(generation);
                cloud.Store("game", platform::Bytes(text.begin(), text.end()));
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(life(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        platform::Bytes bytes;
        ASSERT_EQ(cloud.Load("game", bytes), "");
        if (bytes.empty()) {
            continue; // killed before its first write landed
        }
        const std::string text(bytes.begin(), bytes.end());
        const int generation = std::atoi(text.c_str() + 3);
        ASSERT_EQ(text, Generation(generation)) << "torn after kill " << kill;
        EXPECT_GE(generation, lastSeen);
        lastSeen = generation;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().filename().string().find(".tmp-") != std::string::npos) {
                cutOff.insert(entry.path().filename().string());
            }
        }
    }
    EXPECT_GT(lastSeen, 0);
    std::cout << "last whole saved game: generation " << lastSeen << "; " << cutOff.size()
              << " kills left a write cut off before its rename\n";
    std::error_code ignored;
    fs::remove_all(pattern, ignored);
}

} // namespace
