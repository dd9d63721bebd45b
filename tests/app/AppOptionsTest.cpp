// The command line: what --help promises and what --show and --no-menu accept.

#include "AppOptions.h"
#include "ShowScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs the parser on a command line built from args. The program name goes in before any pointer
// is taken, since inserting can move the strings. The pointers refer to this function's own copy
// of args and are valid only until it returns.
int Parse(std::vector<std::string> args, AppOptions& options) {
    args.insert(args.begin(), "orbit-garden");
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    return ParseAppOptions(static_cast<int>(argv.size()), argv.data(), options);
}

} // namespace

TEST(AppOptionsTest, HelpTellsTheDefaultFrameCountsTheMenuAndEveryScreen) {
    AppOptions options;
    testing::internal::CaptureStdout();
    // Help returns 0, which sets it apart from -1, returned when the program should go on, and
    // from the positive codes of usage errors.
    EXPECT_EQ(Parse({"--help"}, options), 0);
    const std::string help = testing::internal::GetCapturedStdout();
    // An unattended run stops after 180 frames (GardenProgram's UNATTENDED_FRAMES).
    EXPECT_NE(help.find("180 frames without --frames"), std::string::npos) << help;
    EXPECT_NE(help.find("frame 180 without --frames"), std::string::npos) << help;
    // With 180 as the default, a separate 60 in the text would tell the reader a second,
    // conflicting count.
    EXPECT_EQ(help.find(" 60 "), std::string::npos) << help;
    EXPECT_NE(help.find("the menu is on by default"), std::string::npos) << help;
    // The names come from the program's own list, so a screen added there must also appear in the
    // help.
    for (const std::string& name : ShowScreenNames()) {
        EXPECT_NE(help.find(name), std::string::npos) << name;
    }
}

TEST(AppOptionsTest, ShowTakesAKnownScreenAndNotWithNoMenu) {
    // The fields show and noMenu are compared only for cases that run; for a refused command line
    // they are just fillers.
    struct Case {
        std::vector<std::string> args;
        bool runs;
        std::string show;
        bool noMenu;
    };
    const std::vector<Case> cases = {
        {{}, true, "", false},
        {{"--no-menu"}, true, "", true},
        {{"--show", "menu"}, true, "menu", false},
        {{"--show", "settings"}, true, "settings", false},
        {{"--show", "board"}, false, "", false},
        {{"--show", "splash", "--no-menu"}, false, "", false},
    };
    for (const Case& c : cases) {
        AppOptions options;
        // Captured and dropped, so the expected complaints do not clutter the test output.
        testing::internal::CaptureStderr();
        const int code = Parse(c.args, options);
        testing::internal::GetCapturedStderr();
        const std::string what = c.args.empty() ? "(none)" : c.args.front();
        if (!c.runs) {
            EXPECT_GT(code, 0) << what;
            continue;
        }
        EXPECT_EQ(code, -1) << what;
        EXPECT_EQ(options.show, c.show) << what;
        EXPECT_EQ(options.noMenu, c.noMenu) << what;
    }
}

TEST(AppOptionsTest, ValuesThatAreNotQuiteNumbersAreUsageErrors) {
    struct Case {
        std::vector<std::string> args;
        const char* why;
    };
    // Appended to the expected text of the --seed cases only: for '-1' the whole phrase, from the
    // quoted value to the upper bound, must appear. The --speed cases carry their full message
    // already.
    const std::string range = " is not a whole number from 0 to 18446744073709551615";
    // 18446744073709551616 is 2 to the power 64, one more than an unsigned 64-bit number can hold.
    // The empty, signed, space-led and hexadecimal seeds check that the parser accepts nothing but
    // plain decimal digits.
    const std::vector<Case> cases = {
        {{"--speed", "nan"}, "'nan' is not a finite number"},
        {{"--speed", "inf"}, "'inf' is not a finite number"},
        {{"--speed", "1x"}, "'1x' is not a finite number"},
        {{"--seed", "-1"}, "'-1'"},
        {{"--seed", "18446744073709551616"}, "'18446744073709551616'"},
        {{"--seed", ""}, "''"},
        {{"--seed", "+5"}, "'+5'"},
        {{"--seed", " 5"}, "' 5'"},
        {{"--seed", "0x10"}, "'0x10'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " '" + c.args[1] + "'");
        AppOptions options;
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        const int code = Parse(c.args, options);
        // Both streams are joined, so the check does not depend on which one carries the message.
        const std::string said =
            testing::internal::GetCapturedStderr() + testing::internal::GetCapturedStdout();
        EXPECT_GT(code, 0);
        EXPECT_NE(said.find(c.why + (c.args[0] == "--seed" ? range : "")), std::string::npos)
            << said;
    }

    AppOptions options;
    // The largest seed is still accepted, the counterpart of the refused value one above it. The
    // speed 0.25 is exact in binary, so comparing it with == is sound.
    ASSERT_EQ(Parse({"--seed", "18446744073709551615", "--speed", "0.25"}, options), -1);
    EXPECT_EQ(options.seed, 18446744073709551615ull);
    EXPECT_EQ(options.speed, 0.25f);
}
