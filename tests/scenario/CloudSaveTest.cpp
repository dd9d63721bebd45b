// The cloud saved game through the real start-up: two data directories sharing one cloud folder
// are two devices of one player; every failure of the cloud leaves the game on the device's
// values with its message shown once.

#include "ScenarioGame.h"

#include "engine/DebugLog.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/time/Time.h"
#include "level/LevelManager.h"
#include "platform/CloudStorage.h"
#include "platform/GameServices.h"
#include "platform/Toasts.h"
#include "play/AutoPlayer.h"
#include "play/CloudTextShape.h"
#include "presentation/BoosterContainer.h"
#include "save/PlayerSaveState.h"
#include "shell/OrbitAPI.h"
#include "stage/GameUI.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::ServicesMode;
using scenario::ScenarioGame;

const std::string NAME = PlayerSaveState::SAVE_GAME_NAME;

// Read as raw bytes, so damaged content is kept as it is. A file that cannot be opened gives an
// empty text.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    // The cloud folder may not exist yet when a test puts a save there before the first game runs.
    // The stream in the next line is a temporary, so the file is closed, and its bytes written
    // out, when that statement ends.
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A missing booster gives -1, which keeps it apart from one with a count of 0.
int BoosterCount(const ScenarioGame& game, int kind) {
    const OrbitUI::Booster* booster = game.Scene().ui->boosterContainer->Find(kind);
    return booster ? booster->count : -1;
}

std::vector<std::string> Toasts() {
    const auto& history = platform::Toasts::Current().History();
    // A copy, so that the list of one run can still be compared after another run has shown its
    // own messages.
    return {history.begin(), history.end()};
}

/// Counts the writes that reach the cloud.
class CountingCloud : public platform::MemoryCloud {
public:
    std::string Store(const std::string& name, const platform::Bytes& data) override {
        // Counted before the write is passed on, so a write that fails would count too.
        ++writes;
        return MemoryCloud::Store(name, data);
    }
    // Atomic because the writes are made by the saved games' worker while the test reads the
    // number from its own thread.
    std::atomic<int> writes{0};
};

/// A cloud whose reads hang until released: a network that does not answer.
class StalledCloud : public platform::MemoryCloud {
public:
    std::string Load(const std::string& name, platform::Bytes& data) override {
        std::unique_lock<std::mutex> guard(mLock);
        // Blocks the calling thread until Release. The condition is tested under the lock, so
        // neither a chance wake-up nor a Release that came first can leave the read wrongly passed
        // or stuck. Store is not held up, so a test can fill the cloud beforehand.
        mReleased.wait(guard, [this] { return mRelease; });
        return MemoryCloud::Load(name, data);
    }
    void Release() {
        {
            std::lock_guard<std::mutex> guard(mLock);
            // Stays true, so reads after the release go straight through.
            mRelease = true;
        }
        mReleased.notify_all();
    }

private:
    std::mutex mLock;
    std::condition_variable mReleased;
    bool mRelease = false;
};

class CloudSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "orbit-cloud-game-XXXXXX").string();
        // mkdtemp replaces the six X in place, which is why the pattern is a string that can be
        // changed and then serves as the directory. Each test gets a directory of its own.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        mDir = pattern;
        mCloud = std::make_shared<platform::CloudFolder>(mDir / "cloud");
        engine::DebugLog::SetRingCapacity(20000);
        engine::DebugLog::ClearRing();
    }
    void TearDown() override {
        std::error_code ignored;
        // The overload with an error code does not throw, so a directory that cannot be removed
        // does not fail the test.
        fs::remove_all(mDir, ignored);
    }

    /// A device's own store in its data directory.
    std::shared_ptr<engine::PreferenceStore> Device(const std::string& name) {
        // Different names are different devices; opening the same name again is a restart on the
        // same device.
        return engine::OpenPreferenceStore((mDir / name).string());
    }
    fs::path CloudFile() const { return mCloud->FileOf(NAME); }

    ScenarioGame::Options Options(std::shared_ptr<engine::PreferenceStore> store,
                                  ServicesMode services = ServicesMode::SIGNED_IN) {
        ScenarioGame::Options options;
        options.store = std::move(store);
        // The same cloud goes to each game of the test, and this sharing is what makes the devices
        // belong to one player.
        options.cloud = mCloud;
        options.services = services;
        options.speed = 0;
        return options;
    }

    /// Plays `levels` levels to their end on the device, as the auto-player does.
    void Play(std::shared_ptr<engine::PreferenceStore> store, int levels,
              ServicesMode services = ServicesMode::SIGNED_IN) {
        // Runs a whole game on the given store and the shared cloud. A second call with the same
        // store therefore continues from what the first one saved, like a restart.
        play::AutoPlayOptions options;
        options.levels = levels;
        options.speed = 0;
        options.store = std::move(store);
        options.cloud = mCloud;
        options.services = services;
        play::AutoPlay(options);
    }

    fs::path mDir;
    std::shared_ptr<platform::CloudFolder> mCloud;
};

TEST_F(CloudSaveTest, ASecondDeviceStartsWhereTheFirstLeftOff) {
    auto first = Device("a");
    Play(first, 3);
    const int level = first->GetInt("level", -1);
    const int score = first->GetInt("score", -1);
    ASSERT_GT(level, 0);
    const std::string text = ReadFile(CloudFile());
    EXPECT_TRUE(play::IsWholeCloudText(text, false)) << text;
    // An entry is the key, the type and the value, closed by a semicolon: level 4 is written as
    // level:System.Int32_4; in full. The semicolon is part of the search so that level 4 is not
    // found in level 40.
    EXPECT_NE(text.find("level:System.Int32_" + std::to_string(level) + ";"), std::string::npos)
        << text;
    EXPECT_NE(text.find("score:System.Int32_" + std::to_string(score) + ";"), std::string::npos)
        << text;

    // This device's store is new and empty, so a level or score that matches the first device's
    // can only have come through the cloud.
    ScenarioGame second(Options(Device("b")));
    ASSERT_TRUE(second.RunUntilPlaying());
    EXPECT_EQ(second.Level().GetLevel(), level);
    EXPECT_EQ(second.Level().GetScore(), score);
    for (int kind = 0; kind < 3; ++kind) {
        const std::string key = "booster" + std::to_string(kind);
        // A kind the first device never stored gives MISSING_INT, and the second device must then
        // report it as missing too, not as 0.
        const int held = first->GetInt(key, GameSave::MISSING_INT);
        EXPECT_EQ(OrbitAPI::playerSaveState->GetInt(key), held) << key;
        // The count on the screen is compared only for boosters really held, since a missing one
        // has no count to compare with.
        if (held > 0) {
            EXPECT_EQ(BoosterCount(second, kind), held) << key;
        }
    }
    EXPECT_TRUE(Toasts().empty());
}

TEST_F(CloudSaveTest, TheProgressNeverGoesBackToAnOlderCloudCopyButTheCloudWinsTheRest) {
    // What the device holds, what the cloud holds, and the level and score expected after
    // start-up.
    struct Case {
        int deviceLevel, deviceScore, cloudLevel, cloudScore, level, score;
    };
    const std::vector<Case> cases = {
        {40, 5000, 30, 900, 40, 5000}, // the cloud is behind: the device's progress stands
        {30, 900, 40, 5000, 40, 5000}, // the cloud is ahead: it wins
        {40, 900, 30, 5000, 40, 5000}, // each value on its own
    };
    for (const Case& c : cases) {
        // The name is built from the case's numbers, for example device405000900 for the first, so
        // that each case has a store untouched by the others.
        const std::string device = "device" + std::to_string(c.deviceLevel) +
                                   std::to_string(c.deviceScore) + std::to_string(c.cloudScore);
        auto store = Device(device);
        store->SetInt("level", c.deviceLevel);
        store->SetInt("score", c.deviceScore);
        store->SetInt("booster0", 1);
        store->SetInt(PlayerSaveState::FIRST_RUN_KEY, 1);
        WriteFile(CloudFile(), "level:System.Int32_" + std::to_string(c.cloudLevel) +
                                   ";score:System.Int32_" + std::to_string(c.cloudScore) +
                                   ";booster0:System.Int32_5;");
        ScenarioGame game(Options(store));
        ASSERT_TRUE(game.RunUntilPlaying());
        EXPECT_EQ(game.Level().GetLevel(), c.level) << device;
        EXPECT_EQ(game.Level().GetScore(), c.score) << device;
        // The device had 1 and the cloud 5. The cloud's count is taken even in the first case,
        // where its level and score are behind: only those two are protected from going back.
        EXPECT_EQ(BoosterCount(game, 0), 5) << device;
    }
}

TEST_F(CloudSaveTest, EachCloudFailureShowsItsMessageOnceAndThePlayGoesOnLocally) {
    struct Case {
        ServicesMode services;
        std::vector<std::string> toasts;
    };
    const std::vector<Case> cases = {
        {ServicesMode::SIGNED_OUT, {}},
        {ServicesMode::OPEN_FAILS, {"Open save game failed: the cloud is unreachable"}},
        {ServicesMode::READ_FAILS,
         {"Saved game reading failed with error: the cloud refused the read"}},
        {ServicesMode::WRITE_FAILS,
         {"Save game data to cloud failed with error: the cloud refused the write"}},
    };
    for (const Case& c : cases) {
        const std::string mode(platform::ServicesModeName(c.services));
        // A file left by the mode before would spoil the checks on whether this mode has written
        // one.
        fs::remove_all(mDir / "cloud");
        if (c.services == ServicesMode::READ_FAILS || c.services == ServicesMode::OPEN_FAILS) {
            // A cloud copy that is ahead of the device. If the failed open or read were taken as a
            // success, the game would start at level 60 and not at 1.
            WriteFile(CloudFile(), "level:System.Int32_60;");
        }
        auto store = Device(mode);
        store->SetInt("level", 1);
        store->SetInt(PlayerSaveState::FIRST_RUN_KEY, 1);
        {
            // In a block of its own, so that this game is gone before Play opens the next one on
            // the same store.
            ScenarioGame game(Options(store, c.services));
            ASSERT_TRUE(game.RunUntilPlaying()) << mode;
            EXPECT_EQ(game.Level().GetLevel(), 1) << mode;
        }
        // Two level ends in one run, then a restart with one more.
        Play(store, 2, c.services);
        std::vector<std::string> shown = Toasts();
        Play(store, 1, c.services);
        const std::vector<std::string> afterRestart = Toasts();
        // A failed write is told once for the device: the first run shows the message in spite of
        // its two level ends, and the flag in the store keeps it from coming back after the
        // restart. Failures to open or read belong to the start-up, so there the restarted run
        // shows its message again, once.
        if (c.services == ServicesMode::WRITE_FAILS) {
            EXPECT_EQ(shown, c.toasts) << mode;
            EXPECT_TRUE(afterRestart.empty()) << mode;
            EXPECT_EQ(store->GetInt(PlayerSaveState::SAVE_FAILED_KEY, 0), 1);
        } else {
            EXPECT_EQ(afterRestart, c.toasts) << mode;
        }
        // The levels won were saved on the device all the same.
        EXPECT_GT(store->GetInt("level", 0), 1) << mode;
        // Neither mode may leave a file: signed out, nothing is sent, and with failing writes
        // nothing arrives.
        if (c.services == ServicesMode::SIGNED_OUT || c.services == ServicesMode::WRITE_FAILS) {
            EXPECT_FALSE(fs::exists(CloudFile())) << mode;
        }
    }
    EXPECT_TRUE(engine::DebugLog::Contains("Unable to save to cloud: "));
}

TEST_F(CloudSaveTest, TwoLevelEndsInQuickSuccessionMakeOneCloudWrite) {
    auto cloud = std::make_shared<CountingCloud>();
    ScenarioGame::Options options = Options(std::make_shared<engine::MemoryPreferenceStore>());
    // Replaces the folder that Options has put in, so that the writes can be counted.
    options.cloud = cloud;
    ScenarioGame game(options);
    ASSERT_TRUE(game.RunUntilPlaying());
    game.Api().SaveGame();
    // No frame runs between the two calls, so the second finds the first save still under way and
    // is folded into it.
    game.Api().SaveGame();
    game.Frames(5);
    // Waits for the queued work, so that the count is final when it is read.
    game.Services().SavedGames().Flush();
    EXPECT_EQ(cloud->writes.load(), 1);
    EXPECT_TRUE(engine::DebugLog::Contains("savegame-: a cloud save is on its way"));
    // With the first save finished, a new request writes again, which shows that the folding ends
    // with the save it belongs to.
    game.Api().SaveGame();
    game.Frames(5);
    game.Services().SavedGames().Flush();
    EXPECT_EQ(cloud->writes.load(), 2);
}

TEST_F(CloudSaveTest, AGameClosedRightAfterALevelEndStaysOpenUntilItsSaveIsInTheCloud) {
    auto cloud = std::make_shared<CountingCloud>();
    ScenarioGame::Options options = Options(std::make_shared<engine::MemoryPreferenceStore>());
    options.cloud = cloud;
    ScenarioGame game(options);
    ASSERT_TRUE(game.RunUntilPlaying());
    // Start-up lines are dropped, so the line about the correct save must come from the closing.
    engine::DebugLog::ClearRing();
    // Closing saves too: the level end's request and the closing one collapse into one write.
    game.Api().SaveGame();
    game.Engine().Headless()->RequestQuit();
    const long closedAt = game.Engine().FramesRun();
    // Far more frames than needed. The run stops when the game lets itself be closed, and the
    // check on the frame count shows that this happens within 30 frames and not at a time limit.
    game.Engine().RunFrames(100000);
    EXPECT_TRUE(game.Engine().QuitRequested());
    EXPECT_LT(game.Engine().FramesRun() - closedAt, 30);
    EXPECT_EQ(cloud->writes.load(), 1);
    EXPECT_TRUE(engine::DebugLog::Contains("OnSave1: Saved correctly! "));
}

TEST_F(CloudSaveTest, ADamagedCloudFileLeavesTheGameOnTheDevicesValuesAndSaysSo) {
    // A fixed seed gives the same noise on each run, so a failure can be repeated.
    std::mt19937 random(11);
    std::string noise(2048, '\0');
    for (char& c : noise) {
        c = static_cast<char>(random());
    }
    const std::string whole =
        "level:System.Int32_50;score:System.Int32_9000;booster0:System.Int32_7;";
    struct Case {
        std::string name;
        std::string bytes;
        std::string error;
    };
    // The last text is cut to 35 of its 70 characters, which leaves the whole entry for level 50
    // followed by the start of the score. The level must still stay at 5, so a text that breaks
    // off is refused as a whole, together with the entries before the break. The huge text has 3
    // MB, well over the limit of 1 MB.
    const std::vector<Case> cases = {
        {"random bytes", noise, "the saved game is not valid text"},
        {"huge", std::string(3 << 20, 'x'), "the saved game is larger than 1 MB"},
        {"cut off halfway", whole.substr(0, whole.size() / 2), "the cloud save is cut short"},
    };
    for (const Case& c : cases) {
        WriteFile(CloudFile(), c.bytes);
        // The first three letters, ran, hug and cut, give each case its own store.
        auto store = Device(c.name.substr(0, 3));
        store->SetInt("level", 5);
        store->SetInt(PlayerSaveState::FIRST_RUN_KEY, 1);
        ScenarioGame game(Options(store));
        ASSERT_TRUE(game.RunUntilPlaying()) << c.name;
        EXPECT_EQ(game.Level().GetLevel(), 5) << c.name;
        // Exactly one message with the reason for this damage; a second or a different one fails.
        EXPECT_EQ(Toasts(),
                  std::vector<std::string>{"Saved game reading failed with error: " + c.error})
            << c.name;
    }
}

TEST_F(CloudSaveTest, ACloudThatNeverAnswersHoldsTheStartFiveSecondsAndItsLateAnswerIsSafe) {
    auto cloud = std::make_shared<StalledCloud>();
    const std::string older = "level:System.Int32_30;score:System.Int32_100;";
    // Put there directly, before the game exists. It is older than the device's progress in both
    // values, so taking it over would be noticed.
    cloud->Store(NAME, platform::Bytes(older.begin(), older.end()));
    auto store = std::make_shared<engine::MemoryPreferenceStore>();
    store->SetInt("level", 40);
    store->SetInt("score", 7000);
    store->SetInt(PlayerSaveState::FIRST_RUN_KEY, 1);
    ScenarioGame::Options options = Options(store);
    options.cloud = cloud;
    ScenarioGame game(options);
    // Set before the first frame, so that an answer is delivered once its work is done and the
    // stalled read does not stop the frames in which the waiting time is counted.
    game.Services().SavedGames().answers = platform::SavedGamesClient::Answers::WHEN_READY;
    ASSERT_TRUE(game.RunUntilPlaying());
    EXPECT_TRUE(engine::DebugLog::Contains("savegame-: no answer from the cloud after 5"));
    // The start must really have waited for the limit and not given up at once.
    EXPECT_GE(engine::Time::RealtimeSinceStartup(), OrbitAPI::CLOUD_WAIT_LIMIT);
    EXPECT_EQ(game.Level().GetLevel(), 40);

    cloud->Release();
    // The answers come at the first frames that find the work done. An answer can ask the worker
    // for more, so each frame waits for what is queued: a slow machine then needs no more frames.
    ASSERT_TRUE(game.RunUntil(
        [&] {
            game.Services().SavedGames().Flush();
            // Shows that the late copy was in fact read. Without it the checks below would pass
            // even if no answer had come.
            return engine::DebugLog::Contains("savegame-: Deserializing " + older);
        },
        600));
    // A few frames more, in which a wrongly accepted value would reach the level.
    game.Frames(5);
    EXPECT_EQ(game.Level().GetLevel(), 40);
    // The values to be saved are checked as well as the running level, since the old copy could
    // slip into them unseen and be written out by the next save.
    EXPECT_EQ(OrbitAPI::playerSaveState->GetInt("level"), 40);
    EXPECT_EQ(OrbitAPI::playerSaveState->GetInt("score"), 7000);
}

} // namespace
