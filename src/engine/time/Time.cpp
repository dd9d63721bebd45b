/*
 * Takes one clock reading per frame and derives the raw delta, the capped and scaled delta, game
 * time and the fixed steps due from it. Readers see these stored values until the next Advance;
 * only RealtimeSinceStartup goes back to the clock. A new time scale first shows in the Advance
 * that follows it.
 */
#include "engine/time/Time.h"

#include "engine/time/Clock.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
const RealClock sRealClock;
}

const Clock* Time::sClock = &sRealClock;
double Time::sOrigin = sRealClock.Now();
// Copies sOrigin, so it must stay defined after it.
double Time::sLastSample = sOrigin;
double Time::sUnscaledTime = 0.0;
double Time::sGameTime = 0.0;
double Time::sFixedTime = 0.0;
double Time::sFixedAccumulator = 0.0;
float Time::sDeltaTime = 0.0f;
float Time::sUnscaledDeltaTime = 0.0f;
float Time::sTimeScale = 1.0f;
int Time::sFrameCount = 0;
int Time::sFixedStepsDue = 0;

void Time::Reset(const Clock* clock) {
    sClock = clock ? clock : &sRealClock;
    sOrigin = sClock->Now();
    sLastSample = sOrigin;
    sUnscaledTime = 0.0;
    sGameTime = 0.0;
    sFixedTime = 0.0;
    sFixedAccumulator = 0.0;
    sDeltaTime = 0.0f;
    sUnscaledDeltaTime = 0.0f;
    sTimeScale = 1.0f;
    sFrameCount = 0;
    sFixedStepsDue = 0;
}

void Time::Advance() {
    const double now = sClock->Now();
    // A clock that steps back (a manual clock set earlier) yields an empty frame, never a negative
    // one.
    const double unscaled = std::max(0.0, now - sLastSample);
    // After a step back from 10 to 8, frames stay empty until the clock passes 10.
    sLastSample = std::max(sLastSample, now);
    sUnscaledTime = sLastSample - sOrigin;
    sUnscaledDeltaTime = static_cast<float>(unscaled);

    // Capped before scaling: a 2 s stall at scale 0.5 adds about 0.167 s of game time.
    const double scaled = std::min(unscaled, static_cast<double>(MAX_DELTA)) * sTimeScale;
    sDeltaTime = static_cast<float>(scaled);
    sGameTime += scaled;
    ++sFrameCount;

    // The small tolerance keeps 0.1 s from counting as 4.999 steps of 0.02.
    sFixedAccumulator += scaled;
    const int due = static_cast<int>(std::floor(sFixedAccumulator / FIXED_DELTA + 1e-6));
    sFixedStepsDue = std::max(0, due);
    // 0.05 s gives two steps and leaves 0.01 for later; the clamp catches a remainder that the
    // tolerance pushed below zero.
    sFixedAccumulator =
        std::max(0.0, sFixedAccumulator - sFixedStepsDue * static_cast<double>(FIXED_DELTA));
    sFixedTime += sFixedStepsDue * static_cast<double>(FIXED_DELTA);
}

double Time::RealtimeSinceStartup() {
    return sClock->Now() - sOrigin;
}

void Time::SetTimeScale(float scale) {
    sTimeScale = std::isfinite(scale) ? std::max(0.0f, scale) : 1.0f;
}

} // namespace engine
