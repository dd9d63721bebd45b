// orbit-garden run as a separate process, as `make run` and the CI captures run it.

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// POSIX leaves this declaration to the program. It has to stay outside the unnamed namespace,
// where it would name a different variable.
extern char** environ;

namespace {

namespace fs = std::filesystem;

/// Runs the program with these arguments and environment changes ("NAME=value" replaces an
/// inherited entry, a bare "NAME" removes it), its standard error written to `errors` when given.
/// Returns its exit status, or -1 when it did not exit normally (a crash).
int RunProgram(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
               const std::string& errors = {}) {
    std::vector<std::string> all = {ORBIT_GARDEN_PROGRAM};
    all.insert(all.end(), args.begin(), args.end());
    // posix_spawn takes a null-terminated array of char*. These pointers lead into the strings of
    // `all`, which must not change or go away until the spawn is done.
    std::vector<char*> argv;
    for (std::string& arg : all) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);

    std::vector<std::string> entries;
    // A bare NAME adds nothing here; it only takes part in the filtering below.
    for (const std::string& own : env) {
        if (own.find('=') != std::string::npos) {
            entries.push_back(own);
        }
    }
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string inherited = *entry;
        const std::string name = inherited.substr(0, inherited.find('='));
        bool replaced = false;
        for (const std::string& own : env) {
            // Without '=' find gives npos and substr returns the whole string, so both forms
            // compare by name. With {"SDL_VIDEODRIVER=x", "ORBIT_QUIET_LOG"} the inherited entries
            // of both names are dropped, and only the first has a new value.
            replaced = replaced || own.substr(0, own.find('=')) == name;
        }
        if (!replaced) {
            entries.push_back(inherited);
        }
    }
    // Pointers are taken only once `entries` is complete, because a push_back that reallocates
    // would leave earlier ones dangling.
    std::vector<char*> envp;
    for (std::string& entry : entries) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!errors.empty()) {
        // Opened in the child as descriptor 2. O_TRUNC matters when one test reuses the file for
        // several runs: each run leaves only its own output.
        posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
    }
    pid_t pid = 0;
    // Returns an error number instead of setting errno, and does not search PATH, so the program
    // has to be given as a path.
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return -1;
    }
    int status = 0;
    // Blocks until the child ends. Death by a signal makes WIFEXITED false and yields -1, which
    // keeps a crash apart from an error status above 0.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

// A file that cannot be opened reads as an empty string, so callers that compare two files must
// check for that first.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "orbit-garden-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in place, so `pattern` is the real path only
        // after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        mDir = pattern;
    }
    void TearDown() override {
        // With an error_code, remove_all reports a failed cleanup here instead of throwing out of
        // TearDown.
        std::error_code ignored;
        fs::remove_all(mDir, ignored);
    }
    fs::path mDir;
};

/// How many distinct colours the image holds (counting stops at `enough`).
int DistinctColours(const fs::path& png, int enough) {
    // An image that cannot be loaded or converted counts as 0 colours, so the caller's comparison
    // fails without a separate check.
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
    // Samples every 7th row and 5th column. Stopping at `enough` also keeps the linear search
    // through `seen` short, and means the result never exceeds `enough`.
    for (int y = 0; y < image->h && static_cast<int>(seen.size()) < enough; y += 7) {
        // pitch is in bytes and may include padding, so rows are stepped by pitch / 4 pixels and
        // not by the width.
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

/// Whether the picture holds the board's red and green pieces (the sky has neither).
bool ShowsRedAndGreenPieces(const fs::path& png) {
    SDL_Surface* loaded = IMG_Load(png.string().c_str());
    if (loaded == nullptr) {
        return false;
    }
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (image == nullptr) {
        return false;
    }
    int red = 0;
    int green = 0;
    for (int y = 0; y < image->h; y += 3) {
        // RGBA32 is red, green, blue, alpha in memory whatever the byte order, so channels are
        // read as bytes at 4 * x.
        const auto* row = static_cast<const uint8_t*>(image->pixels) + y * image->pitch;
        for (int x = 0; x < image->w; x += 3) {
            const uint8_t r = row[4 * x], g = row[4 * x + 1], b = row[4 * x + 2];
            // A sample of (200, 80, 60) counts as red and (90, 190, 70) as green; a pale or grey
            // one passes neither test.
            red += r > 180 && g < 110 && b < 120 ? 1 : 0;
            green += g > 150 && r < 130 && b < 130 ? 1 : 0;
        }
    }
    SDL_FreeSurface(image);
    // One sample stands for a 3 by 3 block, so each colour needs 51 samples, roughly 459 pixels,
    // and a few stray ones do not pass.
    return red > 50 && green > 50;
}

/// A first launch in `data`, so that the next one reads a store that already exists.
void LaunchOnce(const fs::path& data) {
    EXPECT_EQ(
        RunProgram({"--headless", "--no-menu", "--frames", "60", "--data-dir", data.string()}), 0);
}

TEST_F(ProgramTest, HeadlessCaptureWritesTheBoardAndOpensTheStoreInTheDataDirectory) {
    const fs::path png = mDir / "out.png";
    const fs::path data = mDir / "data";
    LaunchOnce(data);
    ASSERT_EQ(RunProgram({"--headless", "--no-menu", "--no-guides", "--frames", "120",
                          "--screenshot", png.string(), "--data-dir", data.string()}),
              0);
    ASSERT_TRUE(fs::exists(png));
    // A picture of pieces over a sky, not a cleared screen.
    EXPECT_GE(DistinctColours(png, 64), 64);
    EXPECT_TRUE(ShowsRedAndGreenPieces(png));
    EXPECT_TRUE(fs::exists(data / "prefs.sqlite3"));
}

TEST_F(ProgramTest, NoDisplayFallsBackToHeadlessAndSaysSo) {
    const fs::path errors = mDir / "errors.txt";
    // --headless is left out on purpose: the fallback has to come from the video driver that SDL
    // does not know. Removing ORBIT_QUIET_LOG keeps an inherited setting from affecting the
    // message.
    ASSERT_EQ(RunProgram({"--frames", "5", "--data-dir", (mDir / "data").string()},
                         {"SDL_VIDEODRIVER=no-such-display", "ORBIT_QUIET_LOG"}, errors.string()),
              0);
    EXPECT_NE(ReadFile(errors).find("running headless"), std::string::npos) << ReadFile(errors);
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
        // Above 0, not merely different from 0: RunProgram gives -1 for a crash, which must not
        // pass as a refused command line.
        EXPECT_GT(status, 0) << args.front();
    }
}

TEST_F(ProgramTest, TheSeedDecidesTheFirstBoard) {
    // Offscreen window captures (quicker than software frames), each on a device launched once.
    const auto capture = [&](const std::string& name, const std::string& seed) {
        const fs::path png = mDir / (name + ".png");
        const fs::path data = mDir / name;
        LaunchOnce(data);
        EXPECT_EQ(RunProgram({"--no-menu", "--no-guides", "--frames", "120", "--seed", seed,
                              "--screenshot", png.string(), "--data-dir", data.string()}),
                  0)
            << name;
        EXPECT_TRUE(ShowsRedAndGreenPieces(png)) << name;
        return ReadFile(png);
    };
    const std::string first = capture("a", "7");
    // Two unreadable captures would both be empty and compare equal below.
    EXPECT_FALSE(first.empty());
    // Compared inside EXPECT_TRUE so that a mismatch does not print two whole PNG files.
    EXPECT_TRUE(capture("b", "7") == first);
    EXPECT_FALSE(capture("c", "8") == first);
}

TEST_F(ProgramTest, AcceptsEveryOptionOfTheGame) {
    // Speed 0 is the lowest value tried that must be accepted; -1 is refused in the test of bad
    // command lines.
    EXPECT_EQ(RunProgram({"--headless", "--frames", "5", "--no-menu", "--seed", "42", "--speed",
                          "0", "--data-dir", (mDir / "data").string(), "--setting",
                          "store-page=https://example.org/garden"}),
              0);
    // A setting is refused both for an unknown name and for a known name without a value.
    EXPECT_NE(RunProgram({"--headless", "--frames", "1", "--setting", "no-such=1"}), 0);
    EXPECT_NE(RunProgram({"--headless", "--frames", "1", "--setting", "store-page"}), 0);
}

} // namespace

TEST_F(ProgramTest, TheLogIsQuietUnlessAskedAndTheVersionIsPrinted) {
    const fs::path data = mDir / "data";
    const fs::path errors = mDir / "errors.txt";
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> env;
        bool full;
    };
    // Both variables are removed or set in every case, so the environment the tests run in cannot
    // decide the outcome.
    const std::vector<Case> cases = {
        {{}, {"ORBIT_VERBOSE", "ORBIT_QUIET_LOG"}, false},
        {{"--verbose"}, {"ORBIT_VERBOSE", "ORBIT_QUIET_LOG"}, true},
        {{}, {"ORBIT_VERBOSE=1", "ORBIT_QUIET_LOG"}, true},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--headless", "--frames", "30", "--data-dir",
                                         data.string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ASSERT_EQ(RunProgram(args, c.env, errors.string()), 0);
        const std::string printed = ReadFile(errors);
        // Where the saves live is said either way; the start-up's chatter only when asked for.
        EXPECT_NE(printed.find("[info] saves: " + data.string()), std::string::npos) << printed;
        // Counts the "[info] " marks by searching on from just past each hit. The saves line is
        // one of them, so a quiet run gives exactly 1 and a full one more.
        const size_t infoLines = [&] {
            size_t count = 0;
            for (size_t at = printed.find("[info] "); at != std::string::npos;
                 at = printed.find("[info] ", at + 1)) {
                ++count;
            }
            return count;
        }();
        EXPECT_EQ(infoLines > 1, c.full) << printed;
    }

    const fs::path out = mDir / "version.txt";
    // Goes through the shell for its redirection, because the version is read from standard output
    // and RunProgram captures only standard error.
    const std::string command = std::string(ORBIT_GARDEN_PROGRAM) + " --version > " + out.string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    // rfind with position 0 can match only at the start, so a result of 0 means the text begins
    // with this prefix.
    EXPECT_EQ(ReadFile(out).rfind("orbit-garden ", 0), 0u) << ReadFile(out);
}
