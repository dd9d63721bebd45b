/*
 * Checks the clock that decoration runs on: it keeps pace after an input, then moves in coarse
 * steps, then stops until the next input. The first test feeds Ambient its frames by hand, and the
 * second lets an Engine drive it beside ordinary tweens. Both use shared static state, so they
 * reset or clear what they depend on.
 */
#include "engine/time/Ambient.h"
#include "engine/app/Engine.h"
#include "engine/fx/ParticleEmitter.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <memory>

using namespace engine;

namespace {

constexpr float FRAME = 1.0f / 60.0f;

TEST(Ambient, KeepsPaceThenStepsThenStopsAndWakesOnInput) {
    // Seconds since the last input at which a phase is checked, and what a frame moves there.
    struct Phase {
        double from;
        double to;
        const char* name;
    };
    // The clock is static, so idle time left by an earlier test would shift every phase.
    Ambient::Reset();
    double since = 0.0;
    double moved = 0.0;
    int changes = 0;
    // Carries on from since, so the three phases form one unbroken idle stretch; only the two
    // tallies restart.
    auto run = [&](double until) {
        moved = 0.0;
        changes = 0;
        for (; since + FRAME <= until + 1e-9; since += FRAME) {
            Ambient::Advance(FRAME, false);
            moved += Ambient::DeltaTime();
            changes += Ambient::DeltaTime() > 0.0f ? 1 : 0;
        }
    };
    const Phase phases[] = {{0.0, 2.0, "lively"}, {2.0, 5.0, "slow"}, {5.0, 30.0, "paused"}};
    for (const Phase& phase : phases) {
        run(phase.to);
        const double length = phase.to - phase.from;
        const std::string name = phase.name;
        if (name == "lively") {
            EXPECT_NEAR(moved, length, 2 * FRAME) << name;
            // Two seconds hold just under 120 frames, which truncates to 119, so at least 118 must
            // move.
            EXPECT_GE(changes, static_cast<int>(length / FRAME) - 1) << name;
        } else if (name == "slow") {
            // Coarse steps that together still cover the time, a few a second.
            EXPECT_NEAR(moved, length, Ambient::SLOW_STEP_SECONDS + FRAME) << name;
            EXPECT_NEAR(changes, length / Ambient::SLOW_STEP_SECONDS, 2) << name;
        } else {
            // Exactly zero: not even a small step may slip through in these 25 seconds.
            EXPECT_EQ(moved, 0.0) << name;
            EXPECT_TRUE(Ambient::Paused());
        }
    }
    // The frame of an input moves at once, by that frame only.
    Ambient::Advance(FRAME, true);
    // The 25 paused seconds are not made up for in one jump.
    EXPECT_FLOAT_EQ(Ambient::DeltaTime(), FRAME);
    EXPECT_FALSE(Ambient::Paused());
}

TEST(Ambient, DecorationStopsWhileTheRestOfTheFrameMovesOn) {
    Engine engine(std::make_unique<HeadlessBackend>());
    float decoration = 0.0f;
    float progress = 0.0f;
    // Running from 0 to 1000 in 1000 seconds makes each value read as the seconds its tween has
    // advanced.
    Tweens::Virtual(0.0f, 1000.0f, 1000.0f, [&](float v) { decoration = v; }).SetAmbient();
    Tweens::Virtual(0.0f, 1000.0f, 1000.0f, [&](float v) { progress = v; });
    ParticleEffect effect;
    // No burst and a practically endless duration leave the steady emission as the only source of
    // new particles.
    effect.burstCount = 0;
    effect.emissionRate = 10;
    effect.duration = 1e9f;
    effect.ambient = true;
    ParticleEmitter exhaust(effect);
    exhaust.Play(0, 0);
    EXPECT_TRUE(TweenManager::Default().AnyMoving());

    engine.RunFrames(6 * 60); // past Ambient::PAUSE_SECONDS with no input
    const float stoppedAt = decoration;
    const int particles = exhaust.ParticleCount();
    engine.RunFrames(60);
    EXPECT_EQ(decoration, stoppedAt);
    EXPECT_EQ(exhaust.ParticleCount(), particles);
    // 360 + 60 frames make seven seconds.
    EXPECT_NEAR(progress, 7.0f, 0.1f) << "the game's own tweens never wait";
    EXPECT_GT(stoppedAt, 4.0f);
    EXPECT_FALSE(ParticleWorld::Main().AnyMoving()) << "decoration alone is not motion";

    // A tap wakes decoration in the frame it arrives.
    engine.Headless()->Script().Tap(10, 10);
    engine.RunFrame();
    EXPECT_GT(decoration, stoppedAt);
    // Both tweens write to locals of this test, so they must go before those locals do.
    TweenManager::Default().Clear();
    EXPECT_FALSE(TweenManager::Default().AnyMoving());
}

} // namespace
