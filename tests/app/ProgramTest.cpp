// orbit-garden run as a separate process, as `make run` and the CI captures run it.

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

/// Runs the program with these arguments; returns its exit status, or -1 when it did not exit
/// normally (a crash).
int RunProgram(const std::vector<std::string>& args) {
    std::vector<std::string> all = {ORBIT_GARDEN_PROGRAM};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : all) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "orbit-garden-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        mDir = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(mDir, ignored);
    }
    fs::path mDir;
};

/// How many distinct colours the image holds (counting stops at `enough`).
int DistinctColours(const fs::path& png, int enough) {
    SDL_Surface* loaded = IMG_Load(png.string().c_str());
    if (loaded == nullptr) {
        return 0;
    }
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (image == nullptr) {
        return 0;
    }
    std::vector<uint32_t> seen;
    for (int y = 0; y < image->h && static_cast<int>(seen.size()) < enough; y += 7) {
        const auto* row = static_cast<const uint32_t*>(image->pixels) + y * (image->pitch / 4);
        for (int x = 0; x < image->w && static_cast<int>(seen.size()) < enough; x += 5) {
            if (std::find(seen.begin(), seen.end(), row[x]) == seen.end()) {
                seen.push_back(row[x]);
            }
        }
    }
    SDL_FreeSurface(image);
    return static_cast<int>(seen.size());
}

TEST_F(ProgramTest, HeadlessCaptureWritesTheBoardAndOpensTheStoreInTheDataDirectory) {
    const fs::path png = mDir / "out.png";
    const fs::path data = mDir / "data";
    ASSERT_EQ(RunProgram({"--headless", "--frames", "30", "--screenshot", png.string(),
                          "--data-dir", data.string()}),
              0);
    ASSERT_TRUE(fs::exists(png));
    // A picture of pieces over a sky, not a cleared screen.
    EXPECT_GE(DistinctColours(png, 64), 64);
    EXPECT_TRUE(fs::exists(data / "prefs.sqlite3"));
}

TEST_F(ProgramTest, BadCommandLinesAndUnwritableScreenshotsFail) {
    const std::string data = (mDir / "data").string();
    const std::string nowhere = (mDir / "missing" / "dir" / "out.png").string();
    const std::vector<std::vector<std::string>> cases = {
        {"--frames", "0"},
        {"--speed", "-1"},
        {"--seed", "many"},
        {"--no-such-option"},
        {"--headless", "--frames", "2", "--screenshot", nowhere, "--data-dir", data},
    };
    for (const auto& args : cases) {
        const int status = RunProgram(args);
        EXPECT_GT(status, 0) << args.front();
    }
}

TEST_F(ProgramTest, AcceptsEveryOptionOfTheGame) {
    EXPECT_EQ(RunProgram({"--headless", "--frames", "5", "--no-menu", "--seed", "42", "--speed",
                          "0", "--data-dir", (mDir / "data").string()}),
              0);
}

} // namespace
