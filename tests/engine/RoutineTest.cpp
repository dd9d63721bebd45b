/*
 * Runs coroutines on a runner one frame at a time and compares the order of their log entries with
 * the expected one. The fixture's Frame moves a manual clock, then Time, then resumes the two
 * phases, with a marker written before each, so the log shows the phase a routine ran in. Starting
 * a routine runs it at once up to its first wait, which is why entries turn up ahead of the first
 * marker. Routines that never end carry a flag instead, set when their frame is destroyed.
 */
#include "engine/DebugLog.h"
#include "engine/Lifetime.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;

namespace {

using Log = std::vector<std::string>;

/// Drives a runner through frames on a manual clock, marking the phases in the log.
class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override { Time::Reset(&mClock); }
    void TearDown() override {
        mRunner.StopAll();
        // Time was given the address of mClock, so it is reset before the fixture's clock goes
        // away.
        Time::Reset(nullptr);
    }
    void Frame(double dt = 0.1) {
        mClock.Advance(dt);
        Time::Advance();
        mLog.push_back("|update");
        mRunner.ResumeAfterUpdate();
        mLog.push_back("|end");
        mRunner.ResumeEndOfFrame();
    }

    ManualClock mClock;
    RoutineRunner mRunner;
    Log mLog;
};

// The string is taken by value so that the coroutine frame owns a copy; a reference to the
// caller's temporary would dangle after the first wait.
Routine NextThenEnd(Log* log, std::string name) {
    log->push_back(name + "0");
    co_await NextFrame{};
    log->push_back(name + "1");
    co_await EndOfFrame{};
    log->push_back(name + "2");
}

Routine EndThenNext(Log* log, std::string name) {
    log->push_back(name + "0");
    co_await EndOfFrame{};
    log->push_back(name + "1");
    co_await NextFrame{};
    log->push_back(name + "2");
}

Routine EveryFrame(Log* log, std::string name, int frames) {
    for (int i = 0; i < frames; ++i) {
        log->push_back(name);
        co_await NextFrame{};
    }
}

/// Sets a flag when its frame is destroyed, to show that stopping frees the routine.
struct Witness {
    bool* destroyed;
    ~Witness() { *destroyed = true; }
};

Routine Forever(bool* destroyed) {
    // Lives in the coroutine frame, and since the loop has no end, its destructor can run only
    // when the frame is destroyed from outside.
    Witness witness{destroyed};
    for (;;)
        co_await NextFrame{};
}

Routine Child(Log* log, int frames) {
    log->push_back("child start");
    for (int i = 0; i < frames; ++i)
        co_await NextFrame{};
    log->push_back("child done");
}

Routine Parent(Log* log) {
    log->push_back("parent start");
    co_await Child(log, 2);
    log->push_back("parent after child");
    Routine again = Child(log, 0);
    co_await again;
    log->push_back("parent done");
}

Routine Thrower(int frames) {
    for (int i = 0; i < frames; ++i)
        co_await NextFrame{};
    throw std::runtime_error("boom");
}

Routine Catcher(Log* log) {
    try {
        // The child throws one frame after it began, so the exception arrives here from a resume,
        // not from the call that created it.
        co_await Thrower(1);
    } catch (const std::runtime_error& e) {
        log->push_back(std::string("caught ") + e.what());
    }
}

Routine NestedForever(bool* outer, bool* inner) {
    Witness witness{outer};
    co_await Forever(inner);
}

} // namespace

TEST_F(RoutineTest, NextFrameAndEndOfFrameResumeInTheirPhasesInSuspensionOrder) {
    mRunner.Start(NextThenEnd(&mLog, "a"));
    mRunner.Start(EndThenNext(&mLog, "b"));
    Frame();
    Frame();
    // b parked for the end of frame before a did, so it resumes first there.
    EXPECT_EQ(mLog,
              (Log{"a0", "b0", "|update", "a1", "|end", "b1", "a2", "|update", "b2", "|end"}));
    EXPECT_EQ(mRunner.Count(), 0u);
}

TEST_F(RoutineTest, RoutineSuspendingAgainInAPhaseWaitsForTheNextFrame) {
    mRunner.Start(EveryFrame(&mLog, "x", 3));
    mRunner.Start(EveryFrame(&mLog, "y", 3));
    // Of the three entries each routine can write, one comes from Start and two from these frames;
    // both are still parked on their last wait at the end, and TearDown stops them.
    Frame();
    Frame();
    EXPECT_EQ(mLog, (Log{"x", "y", "|update", "x", "y", "|end", "|update", "x", "y", "|end"}));
}

TEST_F(RoutineTest, NextFrameWaitedBeforeTheRoutinePhaseStillWaitsAFrame) {
    Frame();
    mLog.clear();
    // Started during a frame's update (frame 1), the wait ends in frame 2, not in frame 1's phase.
    mRunner.Start(EveryFrame(&mLog, "z", 1));
    // Resumes the phase without Time::Advance, so the frame is still the one the wait began in and
    // the routine has to stay parked.
    mRunner.ResumeAfterUpdate();
    EXPECT_EQ(mLog, (Log{"z"}));
    EXPECT_EQ(mRunner.Count(), 1u);
    Frame();
    EXPECT_EQ(mRunner.Count(), 0u);
}

TEST_F(RoutineTest, AwaitedRoutineStartsAtOnceAndTheParentResumesWhenItEnds) {
    RoutineHandle handle = mRunner.Start(Parent(&mLog));
    EXPECT_EQ(mLog, (Log{"parent start", "child start"}));
    Frame();
    EXPECT_TRUE(mRunner.IsRunning(handle));
    // The child's second wait ends here; it finishes, and the parent runs through to its own end
    // within the same resume.
    Frame();
    EXPECT_EQ(mLog,
              (Log{"parent start", "child start", "|update", "|end", "|update", "child done",
                   "parent after child", "child start", "child done", "parent done", "|end"}));
    EXPECT_FALSE(mRunner.IsRunning(handle));
}

TEST_F(RoutineTest, ExceptionOfAnAwaitedRoutineReachesTheParent) {
    mRunner.Start(Catcher(&mLog));
    Frame();
    EXPECT_EQ(mLog, (Log{"|update", "caught boom", "|end"}));
}

TEST_F(RoutineTest, UncaughtExceptionEndsTheRoutineWithALogLine) {
    DebugLog::ClearRing();
    RoutineHandle handle = mRunner.Start(Thrower(1), {}, nullptr, "risky");
    Frame();
    EXPECT_FALSE(mRunner.IsRunning(handle));
    EXPECT_TRUE(DebugLog::Contains("Routine 'risky' ended by an exception: boom"));
}

TEST_F(RoutineTest, StopByHandleNameHostAndAllDestroysTheFrames) {
    // Only the addresses count: they serve as host keys, and the values are never read.
    int hostA = 0, hostB = 0;
    bool d[5] = {};
    RoutineHandle byHandle = mRunner.Start(Forever(&d[0]), {}, &hostA, "spin");
    mRunner.Start(Forever(&d[1]), {}, &hostA, "pulse");
    mRunner.Start(Forever(&d[2]), {}, &hostB, "pulse");
    mRunner.Start(Forever(&d[3]), {}, &hostB, "other");
    mRunner.Start(Forever(&d[4]), {}, &hostA, "other");

    mRunner.Stop(byHandle);
    EXPECT_TRUE(d[0]);
    mRunner.Stop(&hostB, "pulse"); // only host B's routine of that name
    EXPECT_EQ((std::vector<bool>{d[1], d[2], d[3], d[4]}),
              (std::vector<bool>{false, true, false, false}));
    // Takes d[1] and d[4]; d[3] stays because it belongs to host B, though it shares the name
    // "other" with d[4].
    mRunner.StopAll(&hostA);
    EXPECT_EQ((std::vector<bool>{d[1], d[3], d[4]}), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(mRunner.CountOnHost(&hostB), 1u);
    mRunner.StopAll();
    EXPECT_TRUE(d[3]);
    EXPECT_EQ(mRunner.Count(), 0u);
    mRunner.Stop(byHandle); // stopping a finished routine is harmless
}

TEST_F(RoutineTest, StoppingDestroysNestedFramesToo) {
    bool outer = false, inner = false;
    RoutineHandle handle = mRunner.Start(NestedForever(&outer, &inner));
    Frame();
    // The handle stands for the outer routine alone, so the inner frame has to be destroyed along
    // with it.
    mRunner.Stop(handle);
    EXPECT_TRUE(outer);
    EXPECT_TRUE(inner);
}

TEST_F(RoutineTest, RoutineOfADestroyedHostNeverResumes) {
    auto host = std::make_unique<Lifetime>();
    bool destroyed = false;
    mRunner.Start(EveryFrame(&mLog, "hosted", 10), host->Watch(), host.get());
    mRunner.Start(Forever(&destroyed), host->Watch(), host.get());
    Frame();
    host.reset();
    // The flag is read only after this frame, so the test leaves open whether the routines are
    // freed at the reset or in the next phase.
    Frame();
    EXPECT_EQ(mLog, (Log{"hosted", "|update", "hosted", "|end", "|update", "|end"}));
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(mRunner.Count(), 0u);

    Lifetime gone;
    gone.End();
    // An ended lifetime is refused up front: the handle is invalid and the body does not run even
    // to its first entry.
    EXPECT_FALSE(mRunner.Start(EveryFrame(&mLog, "never", 1), gone.Watch()).Valid());
    EXPECT_EQ(mLog.back(), "|end");
}

namespace {
Routine WaitsForOther(RoutineRunner* runner, RoutineHandle other, Log* log) {
    co_await runner->WaitFor(other);
    log->push_back("other ended");
}

Routine StopsItself(RoutineRunner* runner, RoutineHandle* self, Log* log) {
    // The handle is assigned only once Start has returned, so the routine waits a frame before it
    // reads *self.
    co_await NextFrame{};
    runner->Stop(*self);
    log->push_back("still runs until the next wait");
    co_await NextFrame{};
    log->push_back("never");
}

Routine StopsOther(RoutineRunner* runner, const int* host, Log* log) {
    co_await NextFrame{};
    runner->StopAll(host);
    log->push_back("stopped the others");
}
} // namespace

TEST_F(RoutineTest, WaitForAnotherStartedRoutine) {
    RoutineHandle other = mRunner.Start(EveryFrame(&mLog, "o", 2));
    mRunner.Start(WaitsForOther(&mRunner, other, &mLog));
    Frame();
    Frame();
    // The other routine ends in the second frame's update; the one waiting for it goes on only in
    // the third.
    Frame();
    EXPECT_EQ(mLog, (Log{"o", "|update", "o", "|end", "|update", "|end", "|update", "other ended",
                         "|end"}));
}

TEST_F(RoutineTest, RoutineStoppedWhileRunningEndsAtItsNextWait) {
    RoutineHandle self;
    self = mRunner.Start(StopsItself(&mRunner, &self, &mLog));
    Frame();
    Frame();
    EXPECT_EQ(mLog, (Log{"|update", "still runs until the next wait", "|end", "|update", "|end"}));
    EXPECT_FALSE(mRunner.IsRunning(self));
}

TEST_F(RoutineTest, RoutineStoppedByAnEarlierOneInTheSamePhaseDoesNotResume) {
    int host = 0;
    // Started first, so it is first in line and stops the victim before the victim's turn in that
    // same phase.
    mRunner.Start(StopsOther(&mRunner, &host, &mLog));
    mRunner.Start(EveryFrame(&mLog, "victim", 5), {}, &host);
    Frame();
    EXPECT_EQ(mLog, (Log{"victim", "|update", "stopped the others", "|end"}));
}

TEST_F(RoutineTest, StartReturnsNoHandleForRoutinesThatNeverWait) {
    // Runs to its end inside Start, which leaves nothing for a handle to refer to; the empty
    // Routine below runs nothing at all.
    EXPECT_FALSE(mRunner.Start(Child(&mLog, 0)).Valid());
    EXPECT_FALSE(mRunner.Start(Routine{}).Valid());
    EXPECT_EQ(mLog, (Log{"child start", "child done"}));
}

namespace {
Routine WaitGame(Log* log, float s) {
    co_await WaitSeconds{s};
    log->push_back("game");
}
Routine WaitReal(Log* log, float s) {
    co_await WaitSecondsRealtime{s};
    log->push_back("real");
}
Routine WaitFlag(Log* log, const bool* flag) {
    co_await WaitUntil{[flag] { return *flag; }};
    log->push_back("flag");
}
} // namespace

TEST_F(RoutineTest, SecondsWaitsFollowGameOrRealTime) {
    // At 0.1 s a frame and half speed, game time gains 0.05 s a frame: the real wait of 0.3 s ends
    // in frame 3, the game wait in frame 6.
    Time::SetTimeScale(0.5f);
    mRunner.Start(WaitGame(&mLog, 0.3f));
    mRunner.Start(WaitReal(&mLog, 0.3f));
    Frame();
    Frame();
    Frame(); // 0.3 s real, 0.15 s game
    EXPECT_EQ(mLog.back(), "|end");
    EXPECT_EQ(mLog[mLog.size() - 2], "real");
    Frame();
    Frame();
    EXPECT_EQ(std::count(mLog.begin(), mLog.end(), "game"), 0);
    Frame(); // 0.3 s game
    EXPECT_EQ(mLog[mLog.size() - 2], "game");
}

TEST_F(RoutineTest, WaitUntilIsTestedOncePerFrameAndNotAtAllWhenAlreadyTrue) {
    bool flag = true;
    mRunner.Start(WaitFlag(&mLog, &flag));
    EXPECT_EQ(mLog, (Log{"flag"}));
    mLog.clear();
    flag = false;
    mRunner.Start(WaitFlag(&mLog, &flag));
    Frame();
    flag = true;
    Frame();
    EXPECT_EQ(mLog, (Log{"|update", "|end", "|update", "flag", "|end"}));
}
