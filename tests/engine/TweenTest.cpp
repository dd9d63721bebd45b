/*
 * Checks the tween engine from the easing curves up to sequences, shakes, jumps and paths, and how
 * tweens behave when callbacks kill, start or change them. Tweens read and write plain variables
 * through a getter and a setter and move when the default manager is updated, so a test builds
 * them, steps by known amounts and compares numbers. Settings such as ease, loops and delay are
 * chained on before the first step, since that is when a tween reads its start value. The manager
 * is shared, so the fixture clears it after a test.
 */
#include "engine/Lifetime.h"
#include "engine/ListPool.h"
#include "engine/Random.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Has no operators of its own, so the tween templates must get by with x, y and z.
struct Vec {
    float x = 0, y = 0, z = 0;
};

class TweenTest : public ::testing::Test {
protected:
    // The tweens' lambdas capture the fixture, so none may outlive it in the shared manager.
    void TearDown() override { TweenManager::Default().Clear(); }
    // Passes the same delta as scaled and as unscaled time, so tweens of both kinds move alike.
    static void Step(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i)
            TweenManager::Default().Update(dt, dt);
    }
    // Linear, so that expected values follow by proportion: from 0 to 10 in 1 s the value is 2.5
    // after 0.25 s. The manager runs the tween from here on, and dropping the returned handle does
    // not stop it.
    Tween FloatTo(float end, float duration) {
        return Tweens::To<float>([this] { return mValue; }, [this](const float& v) { mValue = v; },
                                 end, duration)
            .SetEase(Ease::LINEAR);
    }
    std::function<Vec()> GetVec() {
        return [this] { return mVec; };
    }
    std::function<void(const Vec&)> SetVec() {
        return [this](const Vec& v) { mVec = v; };
    }

    float mValue = 0.0f;
    Vec mVec;
    std::vector<std::string> mLog;
};

} // namespace

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    // MAX_EASE ends the range, so a curve added before it is tested without a change here.
    for (int i = 0; i < static_cast<int>(Ease::MAX_EASE); ++i) {
        const Ease ease = static_cast<Ease>(i);
        EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f) << EaseName(ease);
        EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f) << EaseName(ease);
        // Progress outside 0 to 1 gives the end values, even for curves that overshoot in between.
        EXPECT_EQ(Evaluate(ease, -2.0f), 0.0f) << EaseName(ease);
        EXPECT_EQ(Evaluate(ease, 3.0f), 1.0f) << EaseName(ease);
        // No curve may jump: neighbouring samples stay close.
        float last = 0.0f;
        for (int s = 1; s <= 1000; ++s) {
            const float v = Evaluate(ease, s / 1000.0f);
            // A bound of 0.05 per thousandth leaves room for steep curves but catches a break
            // where two pieces of a curve meet.
            EXPECT_LT(std::abs(v - last), 0.05f) << EaseName(ease) << " at " << s / 1000.0f;
            last = v;
        }
    }
}

TEST(EaseTest, CurvesHaveTheirShape) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    // Half way IN_QUAD is 0.5 * 0.5 = 0.25, and the OUT curves mirror the IN ones: 1 - 0.25 =
    // 0.75. The bounce pair fits the same rule, 1 - 0.765625 = 0.234375.
    const Case cases[] = {
        {Ease::LINEAR, 0.3f, 0.3f},         {Ease::IN_QUAD, 0.5f, 0.25f},
        {Ease::OUT_QUAD, 0.5f, 0.75f},      {Ease::IN_OUT_QUAD, 0.25f, 0.125f},
        {Ease::IN_CUBIC, 0.5f, 0.125f},     {Ease::OUT_CUBIC, 0.5f, 0.875f},
        {Ease::IN_OUT_CUBIC, 0.5f, 0.5f},   {Ease::IN_EXPO, 0.5f, 0.03125f},
        {Ease::OUT_EXPO, 0.5f, 0.96875f},   {Ease::OUT_BOUNCE, 0.5f, 0.765625f},
        {Ease::IN_BOUNCE, 0.5f, 0.234375f}, {Ease::IN_OUT_BACK, 0.5f, 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f) << EaseName(c.ease);
    EXPECT_LT(Evaluate(Ease::IN_BACK, 0.3f), 0.0f);  // pulls back first
    EXPECT_GT(Evaluate(Ease::OUT_BACK, 0.7f), 1.0f); // overshoots
    EXPECT_GT(Evaluate(Ease::OUT_ELASTIC, 0.1f), 1.0f);
    EXPECT_LT(Evaluate(Ease::IN_ELASTIC, 0.9f), 0.0f);
}

TEST_F(TweenTest, EveryEaseLandsExactlyOnTheEndValue) {
    for (int i = 0; i < static_cast<int>(Ease::MAX_EASE); ++i) {
        mValue = 3.0f;
        Tween t = FloatTo(-7.5f, 0.35f).SetEase(static_cast<Ease>(i));
        // 0.4 s overruns the 0.35 s, so the last frame has to be cut off at the end. The value is
        // then compared exactly, and a result merely close to -7.5 would fail.
        Step(0.1f, 4);
        EXPECT_TRUE(t.IsComplete());
        EXPECT_EQ(mValue, -7.5f) << EaseName(static_cast<Ease>(i));
    }
}

TEST_F(TweenTest, ValueFollowsTimeAndCallbacksFireInOrder) {
    int updates = 0;
    // The OnComplete callback refers to t itself. That works because it runs during a later Step,
    // when t has long been assigned.
    Tween t = FloatTo(10.0f, 1.0f)
                  .OnStart([&] { mLog.push_back("start"); })
                  .OnUpdate([&] { ++updates; })
                  .OnComplete([&] {
                      mLog.push_back("complete");
                      t.Kill(); // a completed tween has nothing left to kill: no OnKill
                  })
                  .OnKill([&] { mLog.push_back("kill"); });
    std::vector<float> seen;
    // The fifth step comes after the end: the value holds at 10 and the count of updates stays at
    // 4.
    for (int i = 0; i < 5; ++i) {
        Step(0.25f);
        seen.push_back(mValue);
    }
    EXPECT_EQ(seen, (std::vector<float>{2.5f, 5.0f, 7.5f, 10.0f, 10.0f}));
    EXPECT_EQ(updates, 4);
    EXPECT_EQ(mLog, (std::vector<std::string>{"start", "complete"}));
    // A finished tween leaves the manager even though the handle t still exists.
    EXPECT_EQ(TweenManager::Default().Count(), 0u);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
    FloatTo(10.0f, 1.0f).SetDelay(0.5f);
    Step(0.25f);
    EXPECT_EQ(mValue, 0.0f);
    mValue = 6.0f; // something else moved it meanwhile
    // The first half of this step uses up the delay. The rest is a quarter of the tween from 6 to
    // 10, which gives 7.
    Step(0.5f);    // 0.25 s into the tween
    EXPECT_FLOAT_EQ(mValue, 7.0f);
}

TEST_F(TweenTest, LoopsRestartOrYoyo) {
    struct Case {
        int loops;
        LoopType type;
        std::vector<float> values; // after each 0.5 s
        int stepCompletes;
        bool complete;
    };
    // The moment a loop ends already belongs to the next one: RESTART shows 0 at 1 s, and 10
    // remains after the last loop alone. With YOYO an even number of loops ends back at 0 and an
    // odd one at 10. The endless case runs 3.5 s and so completes three loops.
    const Case cases[] = {
        {3, LoopType::RESTART, {5, 0, 5, 0, 5, 10, 10}, 3, true},
        {3, LoopType::YOYO, {5, 10, 5, 0, 5, 10, 10}, 3, true},
        {2, LoopType::YOYO, {5, 10, 5, 0, 0, 0, 0}, 2, true},
        {-1, LoopType::YOYO, {5, 10, 5, 0, 5, 10, 5}, 3, false},
    };
    for (const Case& c : cases) {
        mValue = 0.0f;
        int steps = 0;
        Tween t = FloatTo(10.0f, 1.0f).SetLoops(c.loops, c.type).OnStepComplete([&] { ++steps; });
        std::vector<float> seen;
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            Step(0.5f);
            seen.push_back(mValue);
        }
        EXPECT_EQ(seen, c.values) << c.loops << " loops";
        EXPECT_EQ(steps, c.stepCompletes) << c.loops << " loops";
        EXPECT_EQ(t.IsComplete(), c.complete) << c.loops << " loops";
        // The endless tween is still running and its callback writes to steps, which goes out of
        // scope here.
        t.Kill();
    }
}

TEST_F(TweenTest, CompletingAnEndlessTweenFinishesTheCurrentLoop) {
    Tween t = FloatTo(10.0f, 1.0f).SetLoops(-1, LoopType::YOYO);
    // 1.5 s lies in the second loop, which runs from 10 back to 0, so completing it has to land on
    // 0 and not on 10.
    Step(1.5f); // on the way back
    t.Complete();
    EXPECT_TRUE(t.IsComplete());
    EXPECT_EQ(mValue, 0.0f);
}

TEST_F(TweenTest, EndlessTweenKeepsItsPaceAfterAVeryLongRun) {
    FloatTo(10.0f, 1.0f).SetLoops(-1);
    // Near ten million a float can hold whole numbers only, so a total time kept in one would lose
    // the 0.25 s added next and the value would stand still.
    Step(1e7f); // months of an idle pulse
    Step(0.25f);
    EXPECT_FLOAT_EQ(mValue, 2.5f);
}

TEST_F(TweenTest, RelativeFromAndSpeedBased) {
    mValue = 4.0f;
    // Relative makes the end value an offset from the start: 4 + 2 = 6.
    FloatTo(2.0f, 1.0f).SetRelative();
    Step(1.0f);
    EXPECT_EQ(mValue, 6.0f);

    FloatTo(-4.0f, 1.0f).From(); // jumps to -4, plays back to 6
    Step(0.5f);
    // Half way from -4 to 6.
    EXPECT_FLOAT_EQ(mValue, 1.0f);
    Step(0.5f);
    EXPECT_EQ(mValue, 6.0f);

    Tween speed = FloatTo(26.0f, 5.0f).SetSpeedBased(); // 20 units at 5 per second
    Step(1.0f);
    // The duration depends on the start value, which is read at the first step, so it is checked
    // after one: (26 - 6) / 5 = 4 s. One second at 5 per second takes 6 to 11.
    EXPECT_FLOAT_EQ(speed.Duration(), 4.0f);
    EXPECT_FLOAT_EQ(mValue, 11.0f);
}

TEST_F(TweenTest, KillWithAndWithoutCompleting) {
    for (bool complete : {false, true}) {
        mValue = 0.0f;
        mLog.clear();
        Tween t = FloatTo(10.0f, 1.0f).OnComplete([&] { mLog.push_back("complete"); }).OnKill([&] {
            mLog.push_back("kill");
        });
        Step(0.3f);
        // Completing first jumps to the end value and runs OnComplete before OnKill. A plain kill
        // leaves the value at 3, and the step after it would move a tween that was still alive.
        t.Kill(complete);
        Step(0.3f);
        EXPECT_FLOAT_EQ(mValue, complete ? 10.0f : 3.0f);
        const std::vector<std::string> expected = complete
                                                      ? std::vector<std::string>{"complete", "kill"}
                                                      : std::vector<std::string>{"kill"};
        EXPECT_EQ(mLog, expected);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenTest, KillByTargetTouchesOnlyThatTarget) {
    // The two integers just lend their addresses as targets; the tweens write to mValue and other.
    int a = 0, b = 0;
    float other = 0.0f;
    FloatTo(10.0f, 1.0f).SetTarget(&a);
    Tween second =
        FloatTo(20.0f, 1.0f).SetTarget(&a).SetDelay(5.0f); // waiting for its delay still counts
    Tweens::To<float>([&] { return other; }, [&](const float& v) { other = v; }, 10.0f, 1.0f)
        .SetEase(Ease::LINEAR)
        .SetTarget(&b);
    Step(0.5f);
    EXPECT_TRUE(TweenManager::Default().IsTweening(&a));
    // Counts both tweens on a, although the second still has 4.5 s of its delay to wait.
    EXPECT_EQ(TweenManager::Default().Kill(&a, true), 2);
    EXPECT_FALSE(TweenManager::Default().IsTweening(&a));
    EXPECT_TRUE(TweenManager::Default().IsTweening(&b));
    EXPECT_EQ(mValue, 20.0f); // both completed in order, the later one wins
    Step(0.5f);
    EXPECT_EQ(other, 10.0f);
    EXPECT_FALSE(second.IsActive());
}

TEST_F(TweenTest, TweenOfADestroyedTargetEndsWithoutTouchingIt) {
    // The watch lets the tween find out that its target is gone without touching the target.
    auto lifetime = std::make_unique<Lifetime>();
    int writes = 0;
    Tween t = Tweens::To<float>([&] { return mValue; },
                                [&](const float& v) {
                                    ++writes;
                                    mValue = v;
                                },
                                10.0f, 1.0f)
                  .SetTarget(lifetime.get(), lifetime->Watch())
                  .OnComplete([&] { mLog.push_back("complete"); })
                  .OnKill([&] { mLog.push_back("kill"); });
    Step(0.5f);
    EXPECT_EQ(writes, 1);
    // The next update finds the target gone. The tween has to end there without a write, and it
    // counts as killed and not as completed.
    lifetime.reset();
    Step(0.5f);
    t.Kill(true); // completing must not write to the gone target either
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(mLog, (std::vector<std::string>{"kill"}));
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, SequenceAppendsJoinsInsertsAndCallsBack) {
    float a = 0.0f, b = 0.0f;
    auto tweenA = [&](float end, float d) {
        return Tweens::To<float>([&] { return a; }, [&](const float& v) { a = v; }, end, d)
            .SetEase(Ease::LINEAR);
    };
    auto tweenB = [&](float end, float d) {
        return Tweens::To<float>([&] { return b; }, [&](const float& v) { b = v; }, end, d)
            .SetEase(Ease::LINEAR);
    };
    // a: 0->10 over [0,1], then 10->0 over [1.5,2.5]; b: 0->4 joined at [1.5,2.5]; b inserted at
    // 0.5: 0->2 over [0.5,1]. Callbacks at the interval and at the end.
    Sequence s = Tweens::NewSequence();
    // The order of the calls matters. Join starts its tween together with the one appended just
    // before it, at 1.5, while Insert takes a time of its own and leaves the end of the sequence
    // at 2.5.
    s.Append(tweenA(10.0f, 1.0f))
        .AppendInterval(0.5f)
        .AppendCallback([&] { mLog.push_back("after interval"); })
        .Append(tweenA(0.0f, 1.0f))
        .Join(tweenB(4.0f, 1.0f))
        .Insert(0.5f, tweenB(2.0f, 0.5f))
        .AppendCallback([&] { mLog.push_back("end"); })
        .OnComplete([&] { mLog.push_back("complete"); });
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
    EXPECT_EQ(TweenManager::Default().Count(), 1u); // the placed tweens left the manager

    struct Expect {
        float a, b;
    };
    // One row per half second. At 2.0 s a is half way down at 5, and b is at 3, because its second
    // tween reads its start when it begins and finds the 2 that the inserted one left.
    const Expect expected[] = {{5, 0}, {10, 2}, {10, 2}, {5, 3}, {0, 4}};
    for (const Expect& e : expected) {
        Step(0.5f);
        EXPECT_FLOAT_EQ(a, e.a);
        EXPECT_FLOAT_EQ(b, e.b);
    }
    EXPECT_EQ(mLog, (std::vector<std::string>{"after interval", "end", "complete"}));
    EXPECT_TRUE(s.IsComplete());
}

TEST_F(TweenTest, SequenceWithPrependedIntervalAndInsertedCallbacksLoops) {
    auto twoLoopSequence = [&] {
        Sequence s = Tweens::NewSequence();
        // Prepending moves what is already placed, so the tween now runs from 1 to 2 s. The
        // callbacks inserted afterwards go by these new times, which puts the one at 1.5 in the
        // middle of the tween.
        s.Append(FloatTo(10.0f, 1.0f))
            .PrependInterval(1.0f)
            .InsertCallback(0.0f, [&] { mLog.push_back("loop start"); })
            .InsertCallback(1.5f, [&] { mLog.push_back("half"); })
            .AppendCallback(
                [&] { mLog.push_back("loop end " + std::to_string(static_cast<int>(mValue))); })
            .SetLoops(2, LoopType::RESTART);
        return s;
    };
    Sequence s = twoLoopSequence();
    std::vector<float> seen;
    for (int i = 0; i < 8; ++i) {
        Step(0.5f);
        seen.push_back(mValue);
    }
    // At 2 s the second loop has begun: the tween is back at its start.
    EXPECT_EQ(seen, (std::vector<float>{0, 0, 5, 0, 0, 0, 5, 10}));
    // The 10 in the loop's last entry shows that the tween reaches its end before a callback at
    // the same moment runs, even when the value jumps back within that same step.
    const std::vector<std::string> twoLoops = {"loop start", "half", "loop end 10",
                                               "loop start", "half", "loop end 10"};
    EXPECT_EQ(mLog, twoLoops);

    // Frames that straddle the loop's end still finish it: nothing near the end is skipped.
    mLog.clear();
    mValue = 0.0f;
    Sequence again = twoLoopSequence();
    // Fourteen frames make 4.2 s, and the ends of the loops at 2 s and 4 s both fall between two
    // frames, such as 1.8 and 2.1.
    Step(0.3f, 14);
    EXPECT_EQ(mLog, twoLoops);
    EXPECT_EQ(mValue, 10.0f);
}

TEST_F(TweenTest, YoyoSequencePlaysItsTweensBackwards) {
    Sequence s = Tweens::NewSequence();
    s.Append(FloatTo(10.0f, 1.0f)).Append(FloatTo(20.0f, 1.0f)).SetLoops(2, LoopType::YOYO);
    std::vector<float> seen;
    for (int i = 0; i < 4; ++i) {
        // Two steps run forwards and two back. On the way back the second tween must return to 10,
        // its own start, before the first one takes the value down to 0.
        Step(1.0f);
        seen.push_back(mValue);
    }
    // The second tween starts from where the first left the value.
    EXPECT_EQ(seen, (std::vector<float>{10, 20, 10, 0}));
}

TEST_F(TweenTest, KilledSequenceStopsItsTweens) {
    // The handle stays tied to the tween after the sequence has taken it over, which lets the test
    // see that killing the sequence ends the tween too.
    Tween inner = FloatTo(10.0f, 1.0f);
    Sequence s = Tweens::NewSequence();
    s.Append(inner);
    Step(0.5f);
    s.Kill();
    Step(0.5f);
    EXPECT_FLOAT_EQ(mValue, 5.0f);
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(TweenTest, CallbackMayStartAndKillTweens) {
    // The pattern of a pulse that, when stopped, eases back to rest.
    Tween pulse =
        FloatTo(10.0f, 1.0f).SetLoops(-1).SetTarget(this).OnKill([this] { FloatTo(0.0f, 0.5f); });
    Step(0.5f);
    // OnKill starts a new tween while Kill is still under way. It begins at 5, and half of its 0.5
    // s brings the value to 2.5.
    TweenManager::Default().Kill(this);
    Step(0.25f);
    EXPECT_FLOAT_EQ(mValue, 2.5f);
    Step(0.25f);
    EXPECT_FLOAT_EQ(mValue, 0.0f);

    // Made inside the manager's update, a tween starts moving in the next one.
    FloatTo(10.0f, 0.5f).OnComplete([this] { FloatTo(0.0f, 0.5f); });
    Step(0.5f);
    EXPECT_FLOAT_EQ(mValue, 10.0f);
    Step(0.25f);
    EXPECT_FLOAT_EQ(mValue, 5.0f);

    // Declared before it is assigned, so that the lambda can refer to the handle it is going to be
    // stored in.
    Tween self;
    self = FloatTo(10.0f, 1.0f).OnUpdate([&] {
        if (mValue > 5.0f)
            self.Kill();
    });
    // Counts as the start value although the tween already exists, because the start is read at
    // the first step. The return tween from above ends within that step too, on 0.
    mValue = 0.0f;
    Step(0.3f, 3);
    // The value goes to 3 and then to 6, which is past 5, so the tween kills itself and the third
    // step changes nothing.
    EXPECT_FLOAT_EQ(mValue, 6.0f);
    EXPECT_FALSE(self.IsActive());
    self = Tween(); // no cycle left through the callback
}

TEST_F(TweenTest, HomingMoveReAimsEveryUpdate) {
    float target = 10.0f;
    Tween homing;
    homing = FloatTo(target, 2.0f).SetSpeedBased().OnUpdate([&] {
        // With true the move starts afresh from the current value, and the speed of 2 per second
        // applies to the distance that is left.
        homing.ChangeEndValue(target, true);
    });
    Step(1.0f);
    EXPECT_FLOAT_EQ(mValue, 2.0f);
    target = -10.0f; // the target moved behind: the move turns round at the same speed
    Step(1.0f);
    // The new aim is taken after the value has moved, so this step still climbs from 2 to 4 and
    // the next one turns back to 2.
    EXPECT_FLOAT_EQ(mValue, 4.0f);
    Step(1.0f);
    EXPECT_FLOAT_EQ(mValue, 2.0f);
    EXPECT_TRUE(homing.IsActive());
    homing.Kill();
    // The callback holds a reference to this handle, so the handle lets go of the tween before it
    // leaves scope.
    homing = Tween();
}

TEST_F(TweenTest, GlobalScaleAndIgnoringTheTimeScale) {
    float real = 0.0f;
    FloatTo(10.0f, 1.0f);
    Tweens::To<float>([&] { return real; }, [&](const float& v) { real = v; }, 10.0f, 1.0f)
        .SetEase(Ease::LINEAR)
        .SetIgnoreTimeScale();
    TweenManager::Default().SetTimeScale(0.5f);
    // The manager's own scale applies to real time too: 0.4 * 0.5 = 0.2 s takes real to 2, while
    // the tween on game time gets nothing.
    TweenManager::Default().Update(0.0f, 0.4f); // game paused, real time runs
    // Put back by hand, since the manager is shared with the tests that follow.
    TweenManager::Default().SetTimeScale(1.0f);
    EXPECT_EQ(mValue, 0.0f);
    EXPECT_FLOAT_EQ(real, 2.0f);
}

namespace {
// The tween is passed by value, so the suspended coroutine owns a handle. The log is a pointer and
// must outlive the runner.
Routine AwaitTween(Tween tween, std::vector<std::string>* log) {
    co_await tween;
    log->push_back("resumed");
}
} // namespace

TEST_F(TweenTest, RoutineWaitsForCompletionOrKill) {
    ManualClock clock;
    Time::Reset(&clock);
    RoutineRunner runner;
    // The order inside a frame is what this test is about. Routines are resumed before the tweens
    // move, so one that waits for a tween goes on in the frame after the tween ended.
    auto frame = [&] {
        clock.Advance(0.25);
        Time::Advance();
        mLog.push_back("frame");
        runner.ResumeAfterUpdate();
        TweenManager::Default().Update(Time::DeltaTime(), Time::UnscaledDeltaTime());
        runner.ResumeEndOfFrame();
    };
    runner.Start(AwaitTween(FloatTo(10.0f, 0.5f), &mLog));
    Tween endless = FloatTo(10.0f, 0.5f).SetLoops(-1);
    runner.Start(AwaitTween(endless, &mLog));
    frame();
    frame(); // completes during this frame's tween phase
    frame();
    // The 0.5 s tween ends in the second frame, and the routine's entry follows the third.
    EXPECT_EQ(mLog, (std::vector<std::string>{"frame", "frame", "frame", "resumed"}));
    // Waiting must also end when a tween is killed, or the routine on an endless tween would never
    // go on.
    endless.Kill();
    frame();
    EXPECT_EQ(mLog.back(), "resumed");
    EXPECT_EQ(runner.Count(), 0u);
    // The clock is a local variable, so Time has to let go of it before the test returns.
    Time::Reset(nullptr);
}

TEST_F(TweenTest, ShakeStaysInsideItsStrengthAndComesBack) {
    for (bool snapping : {false, true}) {
        mVec = {100, 200, 300};
        // A shake must leave the global random generator as it was, so that it does not change the
        // numbers the rest of the game draws.
        const uint64_t globalState = Random::Generator().State();
        // Strength is given per axis: x may move by about 8, y by about 4 and z not at all, which
        // is why z is compared at each step.
        Tweens::Shake<Vec>(GetVec(), SetVec(), 1.0f, Vec{8, 4, 0}, 10, 90.0f, true)
            .SetSnapping(snapping);
        float early = 0.0f, late = 0.0f, maxX = 0.0f, maxY = 0.0f;
        // The first 30 steps feed early and the other 70 late, so comparing the two largest
        // distances shows whether the shake fades.
        for (int i = 1; i <= 100; ++i) {
            Step(0.01f);
            const float dx = std::abs(mVec.x - 100), dy = std::abs(mVec.y - 200);
            maxX = std::max(maxX, dx);
            maxY = std::max(maxY, dy);
            (i <= 30 ? early : late) = std::max(i <= 30 ? early : late, std::hypot(dx, dy));
            EXPECT_EQ(mVec.z, 300.0f);
            if (snapping) {
                EXPECT_EQ(mVec.x, std::round(mVec.x));
                EXPECT_EQ(mVec.y, std::round(mVec.y));
            }
        }
        // Snapping rounds to whole units and can add up to half a unit to an offset.
        EXPECT_LE(maxX, 8.0f + 0.5f);
        EXPECT_LE(maxY, 4.0f + 0.5f);
        EXPECT_GT(maxX, 1.0f);  // it did shake
        EXPECT_GT(early, late); // fading out
        EXPECT_EQ(mVec.x, 100.0f);
        EXPECT_EQ(mVec.y, 200.0f);
        EXPECT_EQ(Random::Generator().State(), globalState);
    }
}

TEST_F(TweenTest, PunchSwingsOutAndSettlesBack) {
    mVec = {10, 0, 0};
    Tweens::Punch<Vec>(GetVec(), SetVec(), Vec{5, 0, 0}, 1.0f, 4, 0.5f).SetEase(Ease::LINEAR);
    float most = 0.0f, least = 0.0f;
    for (int i = 0; i < 100; ++i) {
        // The extremes are offsets from the start at 10 and are gathered over the whole second, so
        // the outward and the backward swing can be judged apart.
        Step(0.01f);
        most = std::max(most, mVec.x - 10);
        least = std::min(least, mVec.x - 10);
    }
    EXPECT_GT(most, 3.0f);
    EXPECT_LE(most, 5.0f);
    EXPECT_LT(least, 0.0f);         // swings past the origin
    EXPECT_GT(least, -5.0f * 0.5f); // but no further than the elasticity lets it
    EXPECT_EQ(mVec.x, 10.0f);
}

TEST_F(TweenTest, JumpHopsAndLands) {
    mVec = {0, 0, 1};
    // Two hops of height 2 in one second take 0.5 s each, so samples every 0.25 s fall in turn on
    // the top of a hop and on a landing.
    Tweens::Jump<Vec>(GetVec(), SetVec(), Vec{4, 0, 1}, 2.0f, 2, 1.0f).SetEase(Ease::LINEAR);
    std::vector<float> xs, ys;
    for (int i = 0; i < 4; ++i) {
        Step(0.25f);
        xs.push_back(mVec.x);
        ys.push_back(mVec.y);
    }
    EXPECT_EQ(xs, (std::vector<float>{1, 2, 3, 4}));
    EXPECT_EQ(ys, (std::vector<float>{2, 0, 2, 0})); // top of each hop, then back on the line
    EXPECT_EQ(mVec.z, 1.0f);
}

TEST(TweenPathTest, PathPassesItsWayPoints) {
    const std::vector<TweenPath::Point> points = {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 2}};
    for (PathType type : {PathType::LINEAR, PathType::CATMULL_ROM}) {
        TweenPath path(points, type, 20);
        for (const auto& p : points) {
            float nearest = 1e9f;
            // The path is about 11.5 units long, so 4000 samples lie some 0.003 apart, well within
            // the 0.01 allowed below.
            for (int i = 0; i <= 4000; ++i) {
                const auto q = path.At(i / 4000.0f);
                nearest = std::min(nearest, std::hypot(q.x - p.x, q.y - p.y, q.z - p.z));
            }
            EXPECT_LT(nearest, 0.01f) << "type " << static_cast<int>(type);
        }
        const auto end = path.At(1.0f);
        EXPECT_EQ(end.z, 2.0f);
    }
    TweenPath straight(points, PathType::LINEAR, 5);
    EXPECT_FLOAT_EQ(straight.Length(), 4 + 3 + std::sqrt(16.0f + 4.0f));
    // Equal progress covers equal distance: halfway along the first 4 of 12 units.
    const auto third = TweenPath({{0, 0, 0}, {4, 0, 0}, {4, 8, 0}}, PathType::LINEAR, 1).At(0.25f);
    // A quarter of 4 + 8 = 12 units is 3, which is still on the first leg.
    EXPECT_FLOAT_EQ(third.x, 3.0f);
    EXPECT_FLOAT_EQ(third.y, 0.0f);
    // A curve is never shorter than the lines through the same points.
    EXPECT_GE(TweenPath(points, PathType::CATMULL_ROM, 20).Length(), straight.Length());
}

TEST_F(TweenTest, PathTweenStartsAtTheTargetAndLooksAhead) {
    // The path begins where the target stands, so the 2 units from here to the first way point
    // come on top of the 2 between the way points.
    mVec = {-2, 0, 0};
    std::vector<Vec> directions;
    Tween t =
        Tweens::Path<Vec>(GetVec(), SetVec(), {Vec{0, 0, 0}, Vec{0, 2, 0}}, 2.0f, PathType::LINEAR);
    t.SetEase(Ease::LINEAR).SetSpeedBased(); // 4 units at 2 per second
    // SetLook belongs to the path tween and not to the handle, so the test reaches for the core.
    // The cast holds because Path with the same type made this tween.
    auto* core = static_cast<PathTween<Vec>*>(t.Core().get());
    core->SetLook([&](float dx, float dy, float dz) { directions.push_back({dx, dy, dz}); }, 0.0f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(mVec.x, -1.0f);
    Step(1.0f);
    // After 1.5 s at 2 per second 3 units are done: 2 to the origin and 1 up the second leg.
    EXPECT_FLOAT_EQ(mVec.x, 0.0f);
    EXPECT_FLOAT_EQ(mVec.y, 1.0f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(mVec.y, 2.0f);
    EXPECT_FLOAT_EQ(t.Duration(), 2.0f);
    // Three steps give three directions, one per update.
    ASSERT_EQ(directions.size(), 3u);
    EXPECT_GT(directions[0].x, 0.0f); // heading right along the first leg
    EXPECT_EQ(directions[0].y, 0.0f);
    EXPECT_GT(directions[2].y, 0.0f); // heading up at the end
    EXPECT_NEAR(directions[2].x, 0.0f, 1e-6f);
}

TEST_F(TweenTest, PathTweenHandsItsWayPointListBackOnceLaid) {
    if (!ListPool<Vec>::ENABLED)
        GTEST_SKIP() << "lists are plain heap blocks under the address sanitizer";
    // Empties the pool, so that the counts below speak of this test's list alone.
    while (ListPool<Vec>::SpareCount() > 0)
        ListPool<Vec>::Take();
    std::vector<Vec> wayPoints = ListPool<Vec>::Take();
    wayPoints.assign({Vec{2, 0, 0}, Vec{2, 2, 0}});
    // Moving a vector hands on its heap block, so finding this address again later proves that the
    // same block was reused.
    const Vec* storage = wayPoints.data();
    Tweens::Path<Vec>(GetVec(), SetVec(), std::move(wayPoints), 1.0f).SetEase(Ease::LINEAR);
    EXPECT_EQ(ListPool<Vec>::SpareCount(), 0); // still needed until the path is laid
    // The first update knows the start point and lays the path, after which the list is no longer
    // needed. Half of the 4 units ends at the corner, x = 2.
    Step(0.5f);
    EXPECT_FLOAT_EQ(mVec.x, 2.0f);
    EXPECT_EQ(ListPool<Vec>::SpareCount(), 1);
    std::vector<Vec> next = ListPool<Vec>::Take();
    // Fits into the capacity the list kept, so the block must not move.
    next.push_back({});
    EXPECT_EQ(next.data(), storage);
    Step(0.5f);
    EXPECT_FLOAT_EQ(mVec.y, 2.0f);
}

TEST_F(TweenTest, SequenceCallbackMayGrowItsOwnSequence) {
    Sequence s = Tweens::NewSequence();
    int grows = 0, late = 0;
    // The callback adds enough items to move the sequence's storage while it runs; it keeps its
    // state and fires again in the next loop.
    s.AppendInterval(1.0f)
        .InsertCallback(0.5f,
                        [&, tag = std::string("grow")] {
                            ++grows;
                            // Without this check the second loop would add another 20 callbacks.
                            if (grows == 1)
                                for (int i = 0; i < 20; ++i)
                                    s.InsertCallback(0.75f, [&] { ++late; });
                            // Read after the storage has moved: the tag is a member of the running
                            // lambda and has to be still alive here.
                            mLog.push_back(tag);
                        })
        .SetLoops(2);
    Step(0.25f, 8);
    EXPECT_EQ(grows, 2);
    // The added callbacks at 0.75 lie ahead of the one at 0.5 that adds them, so they fire in the
    // first loop already: 20 * 2 = 40.
    EXPECT_EQ(late, 40);
    EXPECT_EQ(mLog, (std::vector<std::string>{"grow", "grow"}));
}

TEST_F(TweenTest, VirtualValueReportsEveryStepAndTakesANewEnd) {
    std::vector<float> seen;
    // There is no getter here: both ends are given, and the callback receives the value at each
    // step.
    Tween v = Tweens::Virtual(2.0f, 4.0f, 1.0f, [&](float x) { seen.push_back(x); });
    Step(0.5f);
    Step(0.5f);
    EXPECT_EQ(seen, (std::vector<float>{3.0f, 4.0f}));
    Tween w = Tweens::Virtual(0.0f, 1.0f, 1.0f, [&](float x) { seen.push_back(x); });
    seen.clear();
    Step(0.5f);
    EXPECT_TRUE(w.ChangeEndValue(10.0f)); // from where it is now, 0.5, to 10 over a second
    // A full second starts anew from 0.5, so half of it covers half of the 9.5 left: 0.5 + 4.75 =
    // 5.25.
    Step(0.5f);
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 5.25f}));
}
