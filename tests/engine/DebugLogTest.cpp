/*
 * Checks the shared log through its static functions: which lines the ring keeps as its capacity
 * changes, and which lines reach stderr at a given echo level. Ring, capacity and echo settings
 * belong to the process, not to a test, so the fixture empties the ring first and puts all of them
 * back afterwards. Both tests write through the level-specific calls and compare the tagged text
 * that comes back.
 */
#include "engine/DebugLog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using engine::DebugLog;
using Lines = std::vector<std::string>;

/// Puts the log back as the other tests expect it.
class DebugLogTest : public ::testing::Test {
protected:
    void SetUp() override { DebugLog::ClearRing(); }
    void TearDown() override {
        DebugLog::SetRingCapacity(4096);
        DebugLog::ClearRing();
        DebugLog::SetEchoLevel(mEchoLevel);
        DebugLog::SetEchoToStderr(mEcho);
    }
    // Initialised when gtest constructs the fixture, before the test body runs, so it holds the
    // level in force before the test changes it.
    engine::LogLevel mEchoLevel = DebugLog::EchoLevel();
    bool mEcho = std::getenv("ORBIT_QUIET_LOG") == nullptr;
};

TEST_F(DebugLogTest, TheRingKeepsTheNewestLinesOldestFirstAcrossResizes) {
    DebugLog::SetRingCapacity(3);
    for (const char* line : {"a", "b", "c", "d", "e"}) {
        DebugLog::Log(line);
    }
    EXPECT_EQ(DebugLog::Lines(), (Lines{"[info] c", "[info] d", "[info] e"}));
    EXPECT_FALSE(DebugLog::Contains("] b"));

    DebugLog::SetRingCapacity(2);
    EXPECT_EQ(DebugLog::Lines(), (Lines{"[info] d", "[info] e"}));
    // Growing keeps d and e; three more lines make five for four slots, so only d falls out.
    DebugLog::SetRingCapacity(4);
    DebugLog::LogWarning("f");
    DebugLog::LogError("g");
    DebugLog::Log("h");
    EXPECT_EQ(DebugLog::Lines(), (Lines{"[info] e", "[warning] f", "[error] g", "[info] h"}));

    DebugLog::SetRingCapacity(0);
    DebugLog::Log("dropped");
    EXPECT_TRUE(DebugLog::Lines().empty());
}

TEST_F(DebugLogTest, AQuietLogPrintsWarningsErrorsAndNoticesButKeepsEveryLine) {
    using engine::LogLevel;
    struct Case {
        LogLevel echoLevel;
        bool echo;
        const char* printed;
    };
    const Case cases[] = {
        {LogLevel::WARNING, true, "[warning] w\n[error] e\n[info] n\n"},
        {LogLevel::INFO, true, "[info] i\n[warning] w\n[error] e\n[info] n\n"},
        {LogLevel::ERROR, true, "[error] e\n[info] n\n"},
        {LogLevel::INFO, false, ""},
    };
    for (const Case& c : cases) {
        DebugLog::ClearRing();
        DebugLog::SetEchoLevel(c.echoLevel);
        DebugLog::SetEchoToStderr(c.echo);
        testing::internal::CaptureStderr();
        DebugLog::Log("i");
        DebugLog::LogWarning("w");
        DebugLog::LogError("e");
        // A notice is stored with the info tag, yet it prints even at the ERROR level; only
        // switching the echo off silences it.
        DebugLog::LogNotice("n");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.printed);
        // What is printed never changes what the game and its tests can read back.
        EXPECT_EQ(DebugLog::Lines(), (Lines{"[info] i", "[warning] w", "[error] e", "[info] n"}));
    }
}
