// The game started on a device whose data is in a bad way: a store replaced by garbage, a data
// directory it may not write, a disk that is full, a portable save of random bytes. It must start,
// say what is wrong, and keep whatever it can.

#include "content/GameScene.h"
#include "engine/app/Engine.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "level/LevelManager.h"
#include "save/GameSaveData.h"
#include "save/PlayerSaveState.h"
#include "shell/OrbitAPI.h"
#include "stage/OrbitConstants.h"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

/// The program is run as a nobody when the tests run as root, who may write anywhere.
constexpr uid_t NOBODY = 65534;

struct ProgramRun {
    std::string program = ORBIT_GARDEN_PROGRAM;
    std::vector<std::string> args;
    /// Standard error goes here.
    fs::path errors;
    /// Run without the right to write where root could.
    bool asNobody = false;
    /// Run inside "unshare -rm sh -c SCRIPT" (a mount namespace of its own); "$@" is the program
    /// and its arguments.
    std::string namespaceScript;
};

/// Exit status of the program, or -1 when it did not exit normally.
int RunProgram(const ProgramRun& run) {
    std::vector<std::string> all;
    if (!run.namespaceScript.empty())
        all = {"/usr/bin/unshare", "-rm", "/bin/sh", "-c", run.namespaceScript, "sh"};
    all.push_back(run.program);
    all.insert(all.end(), run.args.begin(), run.args.end());
    std::vector<char*> argv;
    for (std::string& arg : all)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
        unsetenv("ORBIT_QUIET_LOG");
        const int fd = open(run.errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0)
            dup2(fd, 2);
        if (run.asNobody && geteuid() == 0 && (setgid(NOBODY) != 0 || setuid(NOBODY) != 0))
            _exit(126);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

/// Whether the nobody may enter every folder on the way to `path` and run it.
bool NobodyCanRun(const std::string& path) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (setgid(NOBODY) != 0 || setuid(NOBODY) != 0)
            _exit(2);
        _exit(access(path.c_str(), X_OK) == 0 ? 0 : 1);
    }
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

/// Progress as an earlier game would have left it in the store file at `path`.
void SaveProgress(const fs::path& path, int level, int score) {
    fs::create_directories(path.parent_path());
    std::unique_ptr<engine::SqlitePreferenceStore> store;
    ASSERT_EQ(engine::SqlitePreferenceStore::Open(path.string(), store),
              engine::SqlitePreferenceStore::OpenResult::OPENED);
    ASSERT_TRUE(store->SetInt("test", 1) && store->SetInt("level", level) &&
                store->SetInt("score", score));
}

/// What a store file holds, read as the game reads it; false when it does not open and pass its
/// check.
bool ReadStore(const fs::path& path, int& level, int& score) {
    std::unique_ptr<engine::SqlitePreferenceStore> store;
    if (engine::SqlitePreferenceStore::Open(path.string(), store) !=
            engine::SqlitePreferenceStore::OpenResult::OPENED ||
        !store->IntegrityCheck())
        return false;
    level = store->GetInt("level", -1);
    score = store->GetInt("score", -1);
    return true;
}

/// How many pixels of the notice's pale gold lettering the band below the progress panel holds,
/// where the notice sits (the stars there are white).
int NoticeLetters(const fs::path& png) {
    SDL_Surface* loaded = IMG_Load(png.string().c_str());
    if (loaded == nullptr)
        return 0;
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (image == nullptr)
        return 0;
    int letters = 0;
    for (int y = image->h * 215 / 1920; y < image->h * 325 / 1920; ++y) {
        const auto* row = static_cast<const uint8_t*>(image->pixels) + y * image->pitch;
        for (int x = 0; x < image->w; ++x) {
            const int r = row[4 * x], g = row[4 * x + 1], b = row[4 * x + 2];
            letters += r > 200 && g > 170 && r - b > 60 ? 1 : 0;
        }
    }
    SDL_FreeSurface(image);
    return letters;
}

class BadDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "orbit-bad-data-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        mDir = pattern;
        mData = mDir / "data";
        mErrors = mDir / "errors.txt";
        // The temporary directory is the test's own; a nobody must be able to read into it.
        fs::permissions(mDir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::permissions(mData, fs::perms::owner_all, ignored);
        fs::remove_all(mDir, ignored);
    }
    /// A headless launch that plays into its level, unless `run` asks for a capture.
    int Launch(ProgramRun run = {}) {
        if (run.args.empty())
            run.args = {"--headless", "--no-menu", "--frames", "300"};
        run.args.insert(run.args.end(), {"--speed", "0", "--data-dir", mData.string()});
        run.errors = mErrors;
        return RunProgram(run);
    }
    static ProgramRun Capture(const fs::path& png) {
        ProgramRun run;
        run.args = {"--no-menu", "--frames", "120", "--screenshot", png.string()};
        return run;
    }
    std::string Errors() const { return ReadFile(mErrors); }
    fs::path Store() const { return mData / "prefs.sqlite3"; }

    fs::path mDir;
    fs::path mData;
    fs::path mErrors;
};

TEST_F(BadDataTest, AStoreOfGarbageIsMovedAsideWholeAndAFreshOneServesAndTellsThePlayer) {
    fs::create_directories(mData);
    std::string garbage;
    for (int i = 0; i < 9000; ++i)
        garbage += static_cast<char>((i * 7919 + 13) % 251);
    WriteFile(Store(), garbage);

    const fs::path told = mDir / "told.png";
    ASSERT_EQ(Launch(Capture(told)), 0) << Errors();
    EXPECT_NE(Errors().find("could not be read; moved it to"), std::string::npos) << Errors();
    std::vector<fs::path> movedAside;
    for (const auto& entry : fs::directory_iterator(mData))
        if (entry.path().filename().string().rfind("prefs.sqlite3.corrupt-", 0) == 0)
            movedAside.push_back(entry.path());
    ASSERT_EQ(movedAside.size(), 1u);
    EXPECT_TRUE(ReadFile(movedAside[0]) == garbage);
    int level = -1;
    int score = -1;
    EXPECT_TRUE(ReadStore(Store(), level, score));
    EXPECT_GT(NoticeLetters(told), 500);

    // The next launch finds its fresh store sound and says nothing, in the log or on screen.
    const fs::path calm = mDir / "calm.png";
    ASSERT_EQ(Launch(Capture(calm)), 0) << Errors();
    EXPECT_EQ(Errors().find("preferences: "), std::string::npos) << Errors();
    EXPECT_EQ(NoticeLetters(calm), 0);
}

TEST_F(BadDataTest, AnUnwritableDataDirectoryStillPlaysAndKeepsTheStoreAsItWas) {
    SaveProgress(Store(), 7, 1234);
    const std::string stored = ReadFile(Store());
    fs::permissions(mData, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read |
                               fs::perms::others_exec);
    fs::permissions(Store(),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    ProgramRun run;
    run.asNobody = true;
    if (geteuid() == 0 && !NobodyCanRun(run.program)) {
        // The checkout sits where the nobody may not go (a private home or temporary folder):
        // the program needs nothing beside itself, so a copy in the test's own folder serves.
        const fs::path copy = mDir / "bin" / "orbit-garden";
        fs::create_directories(copy.parent_path());
        fs::permissions(copy.parent_path(), fs::perms::owner_all | fs::perms::group_read |
                                                fs::perms::group_exec | fs::perms::others_read |
                                                fs::perms::others_exec);
        fs::copy_file(run.program, copy);
        if (!NobodyCanRun(copy.string()))
            GTEST_SKIP() << "user " << NOBODY << " can reach neither " << run.program
                         << " nor the test folder " << mDir;
        run.program = copy.string();
    }
    ASSERT_EQ(Launch(run), 0) << Errors();
    EXPECT_NE(Errors().find("is read-only"), std::string::npos) << Errors();
    EXPECT_TRUE(ReadFile(Store()) == stored);
    fs::permissions(mData, fs::perms::owner_all);
    int level = -1;
    int score = -1;
    ASSERT_TRUE(ReadStore(Store(), level, score));
    EXPECT_EQ(level, 7);
    EXPECT_EQ(score, 1234);

    // A data directory that cannot even be made: the game runs on memory and says so.
    WriteFile(mDir / "file", "not a directory");
    ProgramRun nowhere;
    nowhere.args = {"--headless", "--no-menu", "--speed",    "0",
                    "--frames",   "300",       "--data-dir", (mDir / "file" / "data").string()};
    nowhere.errors = mErrors;
    ASSERT_EQ(RunProgram(nowhere), 0) << Errors();
    EXPECT_NE(Errors().find("progress is kept only until the game closes"), std::string::npos)
        << Errors();
}

TEST_F(BadDataTest, AFullDiskFailsTheSavesButKeepsTheStoreSound) {
    if (system("/usr/bin/unshare -rm /bin/true > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "no mount namespace to hold a small disk";
    SaveProgress(Store(), 7, 1234);
    const fs::path kept = mDir / "kept";
    fs::create_directories(kept);
    fs::create_directories(mDir / "copy");

    // The data directory is copied onto a small disk, the rest of the disk is filled up to a
    // little room, the game plays on it, and what the disk then holds is copied back out.
    const std::string data = mData.string();
    ProgramRun run;
    run.args = {"--headless", "--no-menu", "--speed", "0", "--frames", "300", "--data-dir", data};
    run.errors = mErrors;
    run.namespaceScript = "set -e; cp -a " + data + "/. " + mDir.string() +
                          "/copy; mount -t tmpfs -o size=256k tmpfs " + data + "; cp -a " +
                          mDir.string() + "/copy/. " + data + "; cat /dev/zero > " + data +
                          "/filler 2>/dev/null || true; truncate -s -40K " + data +
                          "/filler; set +e; \"$@\"; code=$?; rm " + data + "/filler; cp -a " +
                          data + "/. " + kept.string() + "; exit $code";
    ASSERT_EQ(RunProgram(run), 0) << Errors();
    EXPECT_NE(Errors().find("failed on"), std::string::npos) << Errors();
    EXPECT_NE(Errors().find("disk is full"), std::string::npos) << "a full disk is told as such";
    int level = -1;
    int score = -1;
    ASSERT_TRUE(ReadStore(kept / "prefs.sqlite3", level, score)) << Errors();
    EXPECT_EQ(level, 7);
    EXPECT_EQ(score, 1234);
}

TEST_F(BadDataTest, AStoreInABadWayIsToldOnScreenAndTheLevelIsKept) {
    struct Case {
        const char* name;
        /// Spoils the store; returns what must be undone once the game has run.
        std::function<std::function<void()>(const fs::path& store)> spoil;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"one value's page damaged",
         [](const fs::path& store) {
             {
                 std::unique_ptr<engine::SqlitePreferenceStore> prefs;
                 EXPECT_EQ(engine::SqlitePreferenceStore::Open(store.string(), prefs),
                           engine::SqlitePreferenceStore::OpenResult::OPENED);
                 EXPECT_TRUE(prefs->SetString("cutscene9", std::string(20000, 'c')));
             }
             // Break the link from the long value's first overflow page to the next.
             std::string bytes = ReadFile(store);
             size_t page = 4096;
             while (page < bytes.size() && bytes.compare(page + 4, 64, std::string(64, 'c')) != 0)
                 page += 4096;
             EXPECT_LT(page, bytes.size());
             bytes.replace(page, 4, "\xff\xff\xff\xf0", 4);
             WriteFile(store, bytes);
             return [] {};
         },
         "preferences: kept 3 values of the damaged store; lost cutscene9"},
        {"held by another program",
         [](const fs::path& store) -> std::function<void()> {
             sqlite3* other = nullptr;
             EXPECT_EQ(sqlite3_open(store.c_str(), &other), SQLITE_OK);
             EXPECT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr),
                       SQLITE_OK);
             return [other] { sqlite3_close(other); };
         },
         "is in use by another program"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(mData);
        SaveProgress(Store(), 30, 5000);
        const std::function<void()> undo = c.spoil(Store());
        const fs::path told = mDir / "told.png";
        const int code = Launch(Capture(told));
        undo();
        ASSERT_EQ(code, 0) << Errors();
        EXPECT_NE(Errors().find(c.logged), std::string::npos) << Errors();
        EXPECT_GT(NoticeLetters(told), 500);
        int level = -1;
        int score = -1;
        ASSERT_TRUE(ReadStore(Store(), level, score));
        EXPECT_EQ(level, 30);
        EXPECT_EQ(score, 5000);
    }
}

TEST_F(BadDataTest, ASecondCopyOnTheSameSavesIsRefusedUntilTheFirstEndsEvenByACrash) {
    SaveProgress(Store(), 30, 5000);
    std::vector<std::string> args = {
        ORBIT_GARDEN_PROGRAM, "--headless", "--speed",    "0",
        "--frames",           "10000000",   "--data-dir", mData.string()};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const fs::path firstErrors = mDir / "first.txt";
    const pid_t first = fork();
    if (first == 0) {
        unsetenv("ORBIT_QUIET_LOG");
        const int fd = open(firstErrors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 2);
        execv(argv[0], argv.data());
        _exit(127);
    }
    ASSERT_GT(first, 0);
    // The first copy says where its saves live once it holds them.
    bool started = false;
    for (int tries = 0; tries < 2000 && !started; ++tries) {
        started = ReadFile(firstErrors).find("saves: ") != std::string::npos;
        usleep(started ? 0 : 10000);
    }
    ASSERT_TRUE(started) << ReadFile(firstErrors);

    EXPECT_EQ(Launch(), 1);
    EXPECT_NE(Errors().find("Orbit Garden is already running with this save"), std::string::npos)
        << Errors();

    // The first copy dies without a word; what it held is free at once.
    kill(first, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(first, &status, 0), first);
    ASSERT_EQ(Launch(), 0) << Errors();
    int level = -1;
    int score = -1;
    ASSERT_TRUE(ReadStore(Store(), level, score));
    EXPECT_EQ(level, 30);
}

} // namespace

namespace {

// A portable save text of random bytes (as a damaged cloud save would hand over) in front of a
// device's store: the game starts on the local progress, none of it lost.
TEST(PortableTextTest, RandomBytesLeaveTheLocalProgressAsItWas) {
    for (const unsigned seed : {1u, 2u, 3u}) {
        auto store = std::make_shared<engine::MemoryPreferenceStore>();
        store->SetInt("test", 1);
        store->SetInt("level", 7);
        store->SetInt("score", 1234);
        store->SetInt("booster0", 2);
        PlayerSaveState::UsePreferenceStore(store);
        std::mt19937 random(seed);
        std::string bytes(4096, '\0');
        for (char& byte : bytes)
            byte = static_cast<char>(random());
        PlayerSaveState::gameSaveData = std::make_unique<GameSaveData>();
        PlayerSaveState::gameSaveData->Deserialize(bytes);
        {
            engine::Engine engine(std::make_unique<engine::HeadlessBackend>());
            content::GameSceneOptions options;
            options.withFacade = false;
            options.mainMenu = false;
            content::GameScene game = content::BuildGameScene(engine.GetScene(), options);
            game.constants->OverrideAllAnimationSpeeds(0);
            OrbitAPI* api = game.apiObject->AddComponent<OrbitAPI>();
            for (int frame = 0; frame < 900 && !api->IsMainLoopRunning(); ++frame)
                engine.RunFrame();
            ASSERT_TRUE(api->IsMainLoopRunning()) << seed;
            engine.RunFrames(10);
            ASSERT_NE(api->levelManager, nullptr);
            EXPECT_EQ(api->levelManager->GetLevel(), 7) << seed;
            EXPECT_EQ(api->levelManager->GetScore(), 1234) << seed;
            EXPECT_EQ(store->GetInt("level"), 7) << seed;
            EXPECT_EQ(store->GetInt("booster0"), 2) << seed;
        }
        engine::TweenManager::Default().Clear();
        PlayerSaveState::ResetSharedStores();
        OrbitAPI::playerSaveState.reset();
    }
}

} // namespace
