#include "engine/DebugLog.h"

#include <gtest/gtest.h>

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
    }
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
    DebugLog::SetRingCapacity(4);
    DebugLog::LogWarning("f");
    DebugLog::LogError("g");
    DebugLog::Log("h");
    EXPECT_EQ(DebugLog::Lines(), (Lines{"[info] e", "[warning] f", "[error] g", "[info] h"}));

    DebugLog::SetRingCapacity(0);
    DebugLog::Log("dropped");
    EXPECT_TRUE(DebugLog::Lines().empty());
}
