// The auto-player run as a separate process: its JSON lines, record and replay, and what it does
// with a replay file it cannot play.

#include "engine/prefs/PreferenceStore.h"
#include "play/InputLog.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

// POSIX leaves this declaration to the program. It is handed to posix_spawn so that the child
// inherits the test's environment.
extern char** environ;

namespace {

/// Sixteen lower-case hex digits, as the state hash is printed.
bool IsStateHash(std::string_view text) {
    // The length is checked as well as the digits, because find_first_not_of alone would accept an
    // empty text.
    return text.size() == 16 &&
           text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

namespace fs = std::filesystem;

struct Outcome {
    /// Exit status; -1 when the program did not exit normally (a crash).
    int code = -1;
    std::string out;
    std::string err;
};

// Reads the bytes unchanged. A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A newline at the end adds no empty line: "a\nb\n" and "a\nb" both give two lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Gives each test a scratch directory of its own and a way to run the program as a child process
// with its output kept there.
class AutoPlayTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests that run at the same time apart. Clearing the
        // directory first removes what an earlier process with the same id may have left.
        mDir = fs::temp_directory_path() /
               ("orbit-autoplay-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(mDir);
        fs::create_directories(mDir);
    }
    void TearDown() override { fs::remove_all(mDir); }

    fs::path Path(const std::string& name) const { return mDir / name; }

    // Runs the program to its end and returns its exit status and output. The child writes to two
    // files in the scratch directory, which are read only after it has been waited for, so the
    // text is complete. Each call overwrites the output files of the one before.
    Outcome Program(std::vector<std::string> args) const {
        args.insert(args.begin(), ORBIT_GARDEN_PROGRAM);
        std::vector<char*> argv;
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        // posix_spawn finds the end of the arguments by this null pointer, as no count is passed.
        argv.push_back(nullptr);
        const std::string out = Path("stdout").string();
        const std::string err = Path("stderr").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Descriptors 1 and 2 go to files rather than pipes, so a child that prints a lot cannot
        // block on a full pipe while the test is waiting for it.
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        pid_t pid = 0;
        Outcome run;
        // If the spawn fails, the code stays -1, the same as for a child ended by a signal, for
        // which WIFEXITED is false.
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
            int status = 0;
            if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
                run.code = WEXITSTATUS(status);
            }
        }
        posix_spawn_file_actions_destroy(&actions);
        run.out = ReadFile(out);
        run.err = ReadFile(err);
        return run;
    }

    fs::path mDir;
};

/// Checks one level's line against the log's format; the first fault is returned.
std::string LevelLineFault(const nlohmann::json& line) {
    for (const char* key : {"level", "movesAllowed", "movesUsed", "score", "cascades", "frames"}) {
        if (!line.contains(key) || !line[key].is_number_integer() || line[key].get<int>() < 0) {
            return std::string(key) + " is not a whole number of at least 0";
        }
    }
    if (!line.contains("boss") || !line["boss"].is_boolean()) {
        return "boss is not true or false";
    }
    if (!line.contains("seconds") || !line["seconds"].is_number() || line["seconds"] < 0) {
        return "seconds is not a number of at least 0";
    }
    // The default "" turns a missing result into a fault here.
    if (line.value("result", "") != "won" && line.value("result", "") != "failed") {
        return "result is neither won nor failed";
    }
    // The loop at the top has already shown both counts to be integers, so they can be read
    // without another check.
    if (line["movesUsed"].get<int>() > line["movesAllowed"].get<int>()) {
        return "more moves used than allowed";
    }
    if (!line.contains("goals") || !line["goals"].is_array() || line["goals"].empty()) {
        return "no goals";
    }
    for (const nlohmann::json& goal : line["goals"]) {
        if (!goal.contains("id") || !goal["id"].is_string() ||
            goal["id"].get<std::string>().empty() || !goal.contains("target") ||
            !goal["target"].is_number_integer()) {
            return "a goal without an id and a target";
        }
    }
    for (const char* key : {"boostersEarned", "boostersUsed"}) {
        if (!line.contains(key) || !line[key].is_array() || line[key].size() != 3) {
            return std::string(key) + " is not three counts";
        }
    }
    return {};
}

TEST_F(AutoPlayTest, AFewLevelsWriteOneValidLinePerLevelAndASummary) {
    struct Case {
        const char* policy;
        bool toFile;
    };
    // One case sends the log to a file and the other leaves it on standard output, so both
    // destinations are covered along with both policies.
    for (const Case c : {Case{"random", true}, Case{"greedy", false}}) {
        SCOPED_TRACE(c.policy);
        // Progress saved by the first case would make the second start at a later level, while
        // expectedLevel starts from 0.
        fs::remove_all(Path("data"));
        std::vector<std::string> args = {
            "--autoplay", "3",      "--speed",    "0",
            "--policy",   c.policy, "--data-dir", Path("data").string()};
        if (c.toFile) {
            args.insert(args.end(), {"--log", Path("log.jsonl").string()});
        }
        const Outcome run = Program(args);
        ASSERT_EQ(run.code, 0) << run.err;
        const std::vector<std::string> lines =
            Lines(c.toFile ? ReadFile(Path("log.jsonl")) : run.out);
        if (c.toFile) {
            EXPECT_EQ(run.out, "") << "the log went to its file";
        }
        // Three level lines and the summary.
        ASSERT_EQ(lines.size(), 4u);
        int won = 0;
        int expectedLevel = 0;
        for (size_t i = 0; i < 3; ++i) {
            const nlohmann::json line = nlohmann::json::parse(lines[i]);
            EXPECT_EQ(LevelLineFault(line), "") << lines[i];
            // A won level moves on, a failed one is played again.
            EXPECT_EQ(line["level"], expectedLevel);
            const bool levelWon = line["result"] == "won";
            won += levelWon ? 1 : 0;
            // With the results won, failed, won, the lines must show levels 0, 1 and 1, and the
            // summary 2 won and 1 failed.
            expectedLevel += levelWon ? 1 : 0;
        }
        const nlohmann::json summary = nlohmann::json::parse(lines[3]);
        EXPECT_EQ(summary["summary"], true);
        EXPECT_EQ(summary["levels"], 3);
        EXPECT_EQ(summary["won"], won);
        EXPECT_EQ(summary["failed"], 3 - won);
        EXPECT_GT(summary["levelsPerSecond"].get<double>(), 0.0);
        EXPECT_TRUE(IsStateHash(summary["stateHash"].get<std::string>()));
        // The saves went to its own directory: the next run resumes there.
        EXPECT_TRUE(fs::exists(Path("data")));
    }
}

TEST_F(AutoPlayTest, ARecordedRunReplaysToTheSameStateAndAnEditedOneDoesNot) {
    // The player's cloud saved game is further on than the device: the run starts from it, and
    // so must its replay.
    const fs::path cloud = Path("recorded") / "cloud";
    // The saved game has to be in place before the program starts, as the recorded run reads it
    // from its data directory.
    fs::create_directories(cloud);
    std::ofstream(cloud / "lanternmoonworksorbitgarden")
        << "level:System.Int32_2;score:System.Int32_800;booster0:System.Int32_1;";
    const Outcome recorded = Program(
        {"--autoplay", "4", "--speed", "0", "--seed", "21", "--data-dir", Path("recorded").string(),
         "--record", Path("run.txt").string(), "--log", Path("recorded.jsonl").string()});
    ASSERT_EQ(recorded.code, 0) << recorded.err;
    const std::vector<std::string> out = Lines(recorded.out);
    // The log has its own file, so the state hash is the only line left on standard output.
    ASSERT_EQ(out.size(), 1u);
    const std::string hash = out.back();
    const std::string_view prefix = "state-hash: ";
    ASSERT_TRUE(hash.starts_with(prefix) &&
                IsStateHash(std::string_view(hash).substr(prefix.size())))
        << hash;

    // The replay gets a different data directory, without the cloud file, so the starting state
    // can come only from the record.
    const Outcome replayed =
        Program({"--replay", Path("run.txt").string(), "--data-dir", Path("replayed").string(),
                 "--log", Path("replayed.jsonl").string()});
    ASSERT_EQ(replayed.code, 0) << replayed.err;
    EXPECT_EQ(Lines(replayed.out), out);
    // Level by level the same, apart from the time it took.
    const std::vector<std::string> before = Lines(ReadFile(Path("recorded.jsonl")));
    const std::vector<std::string> after = Lines(ReadFile(Path("replayed.jsonl")));
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i) {
        nlohmann::json a = nlohmann::json::parse(before[i]);
        nlohmann::json b = nlohmann::json::parse(after[i]);
        // Both fields depend on real time and differ between runs. Erasing a key that is not there
        // does nothing, so level lines and the summary can share this loop.
        for (nlohmann::json* line : {&a, &b}) {
            line->erase("seconds");
            line->erase("levelsPerSecond");
        }
        EXPECT_EQ(a, b) << i;
    }

    // Without its second half of inputs the run ends elsewhere.
    std::ifstream in(Path("run.txt"));
    play::InputLog log = play::ReadInputLog(in);
    // Makes sure that halving the list really drops inputs; with hardly any events the cut run
    // could end in the same state.
    ASSERT_GT(log.events.size(), 10u);
    // Only the events are cut. The end frame stays, so the shortened run still has the same length
    // and differs by its missing inputs alone.
    log.events.resize(log.events.size() / 2);
    std::ofstream(Path("cut.txt")) << [&] {
        std::ostringstream text;
        play::WriteInputLog(text, log);
        return text.str();
    }();
    const Outcome cut =
        Program({"--replay", Path("cut.txt").string(), "--log", Path("cut.jsonl").string()});
    ASSERT_EQ(cut.code, 0) << cut.err;
    ASSERT_EQ(Lines(cut.out).size(), 1u);
    EXPECT_NE(Lines(cut.out).back(), hash);
}

TEST(InputLogTest, WhatIsWrittenReadsBackExactly) {
    // The values sit at the edges of the format: the largest 64-bit seed, fractions that need all
    // their digits, and texts holding the characters that the line format itself uses.
    play::InputLog log;
    log.seed = 18446744073709551615ull;
    log.speed = 0.123456789f;
    log.width = 720;
    log.height = 1280;
    // The entries cover a number, plain text, text with a return, newline and backslashes that
    // must be escaped, and a key recorded as having no value.
    log.saved = {{"level", 41, std::nullopt},
                 {"cutscene", std::nullopt, "seen twice, with spaces"},
                 {"odd", std::nullopt, "ends in a return\r, a line\nand a back\\slash\\"},
                 {"booster1", std::nullopt, std::nullopt}};
    log.services = "write-fails";
    log.cloud = "level:System.Int32_41;" + std::string(3000, 'x') + "\r\n\\;";
    // Two events share frame 0, so equal frames must be allowed. The last one uses 2147483647, the
    // largest signed 32-bit number.
    log.events = {{0, play::InputEvent::Kind::DOWN, 540.123456f, 1e-7f},
                  {0, play::InputEvent::Kind::MOVE, -3.3333333f, 1919.99995f},
                  {2147483647, play::InputEvent::Kind::UP, 1.0f / 3.0f, 2.0f / 3.0f}};
    log.endFrame = 2147483647;
    std::stringstream text;
    play::WriteInputLog(text, log);
    // The comparison is exact, so a float written with too few digits would fail it.
    EXPECT_EQ(play::ReadInputLog(text), log) << text.str();
}

TEST_F(AutoPlayTest, AReplayFileItCannotPlayIsRefusedWithTheLineAndWhy) {
    const std::string head = "orbit-input 1\nseed 3\nspeed 0\nscreen 1080 1920\n";
    struct Case {
        const char* name;
        std::string text;
        const char* why;
    };
    const std::vector<Case> cases = {
        {"empty", "", "line 1: the file ends before the first line"},
        {"not a log", "hello\n", "line 1: not an input log"},
        {"binary", std::string("\x7f\x00\xff\xfe garbage", 12), "line 1: not an input log"},
        {"seed not a number", "orbit-input 1\nseed ten\n", "line 2: 'ten' is not a whole number"},
        {"speed out of range", "orbit-input 1\nseed 3\nspeed 1e9\n", "line 3:"},
        {"screen of size 0", "orbit-input 1\nseed 3\nspeed 0\nscreen 0 1920\n", "line 4:"},
        {"no end", head + "5 down 1 2\n", "line 6: the file ends before the 'end' line"},
        {"not finite", head + "5 down nan 2\nend 9\n", "line 5: 'nan' is not a number"},
        {"unknown input", head + "5 press 1 2\nend 9\n", "line 5: unknown input 'press'"},
        {"frames backwards", head + "5 down 1 2\n4 up 1 2\nend 9\n", "line 6: frames go backwards"},
        {"ends before its input", head + "5 down 1 2\nend 4\n", "line 6: the run ends before"},
        {"negative frame", head + "-1 down 1 2\nend 4\n", "line 5:"},
        {"huge frame", head + "99999999999999999999 down 1 2\nend 4\n", "line 5:"},
        {"saved after inputs", head + "5 down 1 2\nint level 3\nend 9\n",
         "line 6: saved values come before the inputs"},
        {"after the end", head + "end 9\n5 down 1 2\n", "line 6: nothing may follow"},
        {"stray spaces", head + "5  down 1 2\nend 9\n", "line 5:"},
        {"bare return in a text", head + "text key v\r\r\nend 9\n", "line 5: a saved text"},
        {"backslash escaping nothing", head + "text key a\\q\nend 9\n", "line 5: a saved text"},
        {"return in a key", head + "none ke\ry\r\nend 9\n", "line 5: a saved key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = Path("bad.txt");
        // The temporary stream closes the file at the end of this statement, before the program
        // reads it. Binary mode keeps the returns and newlines exactly as the case gives them.
        std::ofstream(file, std::ios::binary) << c.text;
        const Outcome run = Program({"--replay", file.string()});
        EXPECT_EQ(run.code, 1) << run.err;
        EXPECT_NE(run.err.find("orbit-garden: replay " + file.string() + ": " + c.why),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(run.out, "") << "nothing is played";
    }
    const Outcome missing = Program({"--replay", Path("missing.txt").string()});
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("cannot read the replay"), std::string::npos) << missing.err;
}

} // namespace

namespace {

/// Every file of a directory with its bytes.
std::map<std::string, std::string> Files(const fs::path& dir) {
    // The map sorts by file name, so two snapshots compare equal whatever order the directory is
    // listed in.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir)) {
        files[entry.path().filename().string()] = ReadFile(entry.path());
    }
    return files;
}

/// Produces `head` and then `line` over and over, without end: a file as long as one likes.
class EndlessText : public std::streambuf {
public:
    EndlessText(std::string head, std::string line)
        : mHead(std::move(head)), mLine(std::move(line)) {}

protected:
    // Called each time the reader has used up the current text. The first call hands out mHead and
    // later ones mLine, so the end of the stream is never reported. Both strings must be
    // non-empty, as the first character is returned. to_int_type keeps a byte such as 0xff from
    // being mistaken for the end-of-file value.
    int_type underflow() override {
        std::string& next = mHeadDone ? mLine : mHead;
        mHeadDone = true;
        setg(next.data(), next.data(), next.data() + next.size());
        return traits_type::to_int_type(next[0]);
    }

private:
    std::string mHead;
    std::string mLine;
    bool mHeadDone = false;
};

} // namespace

TEST_F(AutoPlayTest, AReplayOrABalanceTableNeverWritesThePlayersSaves) {
    // Makes the record that the replay below plays.
    ASSERT_EQ(Program({"--autoplay", "1", "--speed", "0", "--seed", "5", "--record",
                       Path("run.txt").string()})
                  .code,
              0);
    const fs::path player = Path("player");
    {
        // The inner block destroys the store before the snapshot is taken, so it is no longer open
        // while its files are read or while the program runs on the same directory.
        std::unique_ptr<engine::PreferenceStore> store =
            engine::OpenPreferenceStore(player.string());
        ASSERT_TRUE(store->SetInt("level", 30) && store->SetInt("score", 99000) &&
                    store->SetInt("test", 1) && store->SetString("cutscene0", "y"));
    }
    const std::map<std::string, std::string> before = Files(player);
    // The record starts from a first launch at level 0 and holds every key it read.
    const std::vector<std::vector<std::string>> runs = {
        {"--replay", Path("run.txt").string(), "--data-dir", player.string()},
        {"--balance", "1", "--balance-runs", "1", "--speed", "0", "--data-dir", player.string()},
    };
    for (const std::vector<std::string>& args : runs) {
        SCOPED_TRACE(args[0]);
        const Outcome run = Program(args);
        ASSERT_EQ(run.code, 0) << run.err;
        // Names and bytes are both compared, so a file added, removed or altered would show.
        EXPECT_EQ(Files(player), before);
    }
}

TEST_F(AutoPlayTest, AReplayThatEndsInTheStartUpGivesAStateHash) {
    const std::string head = "orbit-input 1\nseed 3\nspeed 0\nscreen 1080 1920\n";
    // These records hold no inputs, only an end frame. Even the one ending at frame 0 must exit
    // normally and print its hash.
    for (const int end : {0, 1, 13, 14, 40}) {
        SCOPED_TRACE(end);
        std::ofstream(Path("short.txt")) << head << "end " << end << "\n";
        const Outcome run =
            Program({"--replay", Path("short.txt").string(), "--log", Path("log").string()});
        ASSERT_EQ(run.code, 0) << run.err;
        const std::vector<std::string> out = Lines(run.out);
        ASSERT_EQ(out.size(), 1u);
        // 12 is the length of "state-hash: ", so the rest of the line must be the hash and nothing
        // more.
        EXPECT_TRUE(out[0].starts_with("state-hash: ") && IsStateHash(out[0].substr(12))) << out[0];
    }
}

TEST(InputLogTest, AnEndlessLineOrEndlessInputsAreRefusedAtTheirBound) {
    const std::string head = "orbit-input 1\nseed 3\nspeed 0\nscreen 1080 1920\n";
    struct Case {
        const char* name;
        std::string repeated;
        const char* why;
    };
    const std::vector<Case> cases = {
        {"one endless line", "x", "line 5: line too long"},
        {"endless inputs", "7 move 100.5 200.25\n", "too many inputs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EndlessText text(head, c.repeated);
        std::istream in(&text);
        try {
            play::ReadInputLog(in);
            // Reached only if the reader returns normally, which would mean that it took an
            // endless stream for a complete log.
            ADD_FAILURE() << "read to the end of an endless file";
        } catch (const play::InputLogError& error) {
            EXPECT_NE(std::string(error.what()).find(c.why), std::string::npos) << error.what();
        }
    }
}

TEST_F(AutoPlayTest, PlayedWithKeysAloneTheLevelsEndAsWithAFinger) {
    // Cursor keys, Enter and the booster keys go the same road as presses and drags, so the
    // same seed and policy give the same levels and the same end state, also at normal speed,
    // where the keys take more frames per move than a finger while boosters fly in and
    // tutorials wait their random moment.
    const std::vector<std::vector<std::string>> runs = {
        {"--autoplay", "6", "--speed", "0", "--seed", "5", "--policy", "greedy"},
        {"--autoplay", "5"},
    };
    // Each set of options is played twice, once per kind of input, and only the two summaries are
    // compared. Besides the counts they hold the state hash, so the end states must match too.
    for (const std::vector<std::string>& args : runs) {
        SCOPED_TRACE(args.size());
        std::vector<std::string> summaries;
        for (const char* input : {"pointer", "keys"}) {
            // Both kinds of input must start without saved progress, or the second would go on
            // from where the first ended.
            fs::remove_all(Path("data"));
            std::vector<std::string> command = args;
            command.insert(command.end(), {"--input", input, "--data-dir", Path("data").string()});
            const Outcome run = Program(command);
            ASSERT_EQ(run.code, 0) << run.err;
            const std::vector<std::string> lines = Lines(run.out);
            // One line per level and the summary: "--autoplay 6" must print 7 lines.
            ASSERT_EQ(lines.size(), std::stoul(args[1]) + 1) << run.out;
            nlohmann::json summary = nlohmann::json::parse(lines.back());
            // The rate depends on how fast the run went, not on how it was played. With it gone,
            // the dumped texts can be compared directly, since the JSON library writes the keys in
            // sorted order.
            summary.erase("levelsPerSecond");
            summaries.push_back(summary.dump());
        }
        EXPECT_EQ(summaries[0], summaries[1]);
    }
    // A record keeps pointer input only.
    EXPECT_NE(
        Program({"--autoplay", "1", "--input", "keys", "--record", Path("r.txt").string()}).code,
        0);
}
