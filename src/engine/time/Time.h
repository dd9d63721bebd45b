#pragma once

namespace engine {

class Clock;

/// The frame clock. The frame driver calls Advance() once at the start of every frame; everything
/// else reads the values sampled there, so the whole frame sees one consistent time.
///
/// Scaled ("game") time follows the time scale; unscaled and real time never do. The fixed physics
/// step runs on scaled time in steps of FIXED_DELTA: Advance() works out how many steps are due.
class Time {
public:
    static constexpr float FIXED_DELTA = 0.02f;
    /// A longer frame (a stall, a debugger break) counts as this long for game time and fixed
    /// steps, so the game slows down instead of jumping or running dozens of physics steps at once.
    static constexpr float MAX_DELTA = 1.0f / 3.0f;

    /// Starts the clock over on the given source (not owned; must outlive its use). Frame count,
    /// game time and the fixed-step bookkeeping restart at zero; a null clock falls back to a real
    /// one.
    static void Reset(const Clock* clock);
    /// Samples the clock for a new frame: deltas, game time, frame count, fixed steps due.
    static void Advance();

    /// Seconds since Reset, read live from the clock (not the frame's sample).
    static double RealtimeSinceStartup();
    /// Unscaled seconds since Reset at the start of this frame.
    static double UnscaledTime() { return sUnscaledTime; }
    /// Scaled game seconds at the start of this frame.
    static double GameTime() { return sGameTime; }
    static float DeltaTime() { return sDeltaTime; }
    static float UnscaledDeltaTime() { return sUnscaledDeltaTime; }
    static float TimeScale() { return sTimeScale; }
    /// Negative scales are taken as zero (paused).
    static void SetTimeScale(float scale);
    /// Frames advanced since Reset; 0 before the first Advance.
    static int FrameCount() { return sFrameCount; }

    static float FixedDeltaTime() { return FIXED_DELTA; }
    /// Fixed steps the frame driver runs this frame (0 or more).
    static int FixedStepsDue() { return sFixedStepsDue; }
    /// Game time covered by the fixed steps run so far.
    static double FixedTime() { return sFixedTime; }

private:
    static const Clock* sClock;
    static double sOrigin;
    static double sLastSample;
    static double sUnscaledTime;
    static double sGameTime;
    static double sFixedTime;
    static double sFixedAccumulator;
    static float sDeltaTime;
    static float sUnscaledDeltaTime;
    static float sTimeScale;
    static int sFrameCount;
    static int sFixedStepsDue;
};

} // namespace engine
