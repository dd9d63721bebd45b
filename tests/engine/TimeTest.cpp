/*
 * Checks the global Time against a clock moved by hand, so that the length of a frame is known
 * exactly. A test moves the clock, calls Time::Advance once per frame and then reads the deltas,
 * totals and fixed steps which that call worked out.
 */
#include "engine/time/Time.h"
#include "engine/time/Clock.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {
class TimeTest : public ::testing::Test {
protected:
    void SetUp() override { Time::Reset(&mClock); }
    // Time is global and would otherwise keep a pointer to the fixture's clock after it is gone.
    void TearDown() override { Time::Reset(nullptr); }
    // A start at 100 shows that the times count from the reset and not from the clock's zero.
    ManualClock mClock{100.0};
};
} // namespace

TEST_F(TimeTest, DeltasFollowTheClockAndTheTimeScale) {
    mClock.Advance(0.25);
    Time::SetTimeScale(2.0f);
    Time::Advance();
    EXPECT_EQ(Time::FrameCount(), 1);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.25f);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.5f);
    EXPECT_DOUBLE_EQ(Time::UnscaledTime(), 0.25);
    EXPECT_DOUBLE_EQ(Time::GameTime(), 0.5);

    Time::SetTimeScale(-3.0f); // paused, never backwards
    mClock.Advance(0.1);
    Time::Advance();
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.0f);
    EXPECT_DOUBLE_EQ(Time::GameTime(), 0.5);
    // 0.25 + 0.1: real time runs on while the game is paused.
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 0.35, 1e-9);

    mClock.Set(50.0); // a clock going back makes an empty frame
    Time::Advance();
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.0f);
    EXPECT_EQ(Time::FrameCount(), 3);
}

TEST_F(TimeTest, FixedStepsDueCarryTheRemainder) {
    struct Case {
        double delta;
        int steps;
    };
    // 0.1 s is five steps exactly; 0.03 leaves 0.01 that the next 0.01 completes; a 2 s stall
    // counts as MAX_DELTA (16 steps plus a remainder).
    const std::vector<Case> cases = {{0.1, 5},   {0.03, 1}, {0.01, 1}, {0.015, 0},
                                     {0.005, 1}, {2.0, 16}, {0.0, 0}};
    int total = 0;
    for (const Case& c : cases) {
        mClock.Advance(c.delta);
        Time::Advance();
        EXPECT_EQ(Time::FixedStepsDue(), c.steps) << "after a frame of " << c.delta << " s";
        total += Time::FixedStepsDue();
    }
    // The frames add up to 24 steps, so fixed time ends at 24 * 0.02 = 0.48.
    EXPECT_NEAR(Time::FixedTime(), total * Time::FIXED_DELTA, 1e-6);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.0f);
}

TEST_F(TimeTest, SlowMotionRunsFewerFixedSteps) {
    Time::SetTimeScale(0.5f);
    int steps = 0;
    for (int i = 0; i < 10; ++i) {
        mClock.Advance(0.02);
        Time::Advance();
        steps += Time::FixedStepsDue();
    }
    // Ten frames of 0.02 s at half speed make 0.1 s of game time.
    EXPECT_EQ(steps, 5);
}
