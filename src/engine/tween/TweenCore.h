#pragma once

#include "engine/InlineFunction.h"
#include "engine/Lifetime.h"
#include "engine/tween/Ease.h"

#include <memory>

namespace engine {

/// How a tween with more than one loop starts each new loop.
enum class LoopType {
    RESTART = 0, ///< from the start again
    YOYO = 1,    ///< back and forth: every second loop runs backwards
    MAX_LOOP_TYPE = 2
};

/// The callbacks of tweens and sequences: the usual captures (two pointers with their lifetime
/// watches, or a few pointers and a shared flag) stay inside the tween.
using TweenCallback = InlineFunction<void()>;

/// The shared machinery of every tween: timing (delay, duration, loops, easing), playing state,
/// callbacks and the watch on its target. Subclasses capture their start values in Startup() and
/// write values in Apply(). Driven by the TweenManager, or by the Sequence that holds it.
class TweenCore {
public:
    static constexpr int INFINITE_LOOPS = -1;

    virtual ~TweenCore() = default;

    // Settings (used through the Tween handle).
    float mDuration = 0.0f;
    float mDelay = 0.0f;
    Ease mEase = Ease::OUT_QUAD;
    int mLoops = 1;
    LoopType mLoopType = LoopType::RESTART;
    /// When set, mDuration is a speed (units per second) until Startup turns it into a duration.
    bool mSpeedBased = false;
    bool mIgnoreTimeScale = false;
    /// Decoration: moves on the ambient clock (see engine/time/Ambient.h).
    bool mAmbient = false;
    float mTimeScale = 1.0f;
    /// Identifies the target for kill-by-target; the watch ends the tween when the target dies.
    const void* mTargetKey = nullptr;
    LifetimeWatch mTargetWatch;
    /// The end is an offset from the start value read when the tween starts.
    bool mRelative = false;
    /// Plays from the given value to the current one instead.
    bool mFrom = false;
    /// Rounds every written value to whole units (pixel-exact moves and shakes).
    bool mSnapping = false;

protected:
    // Playing state, read every frame: kept next to the settings.
    bool mStarted = false;
    bool mPlaying = true;
    bool mComplete = false;
    bool mKilled = false;
    bool mInSequence = false;
    float mDelayElapsed = 0.0f;
    double mElapsed = 0.0; // double: an endless pulse may run for hours
    int mCompletedLoops = 0;
    unsigned mRewinds = 0;

public:
    /// Once, when it first plays after its delay (start values have just been read).
    TweenCallback mOnStart;
    /// At the end of every loop.
    TweenCallback mOnStepComplete;
    /// When it reaches its end (also when Complete or Kill(true) takes it there).
    TweenCallback mOnComplete;
    /// When Kill ends it before it completed on its own (Kill(true) fires OnComplete first), also
    /// by kill-by-target or a destroyed target. A tween that simply completes gets no OnKill.
    TweenCallback mOnKill;
    /// After every change of value. Last, next to what a subclass writes with every frame.
    TweenCallback mOnUpdate;

    bool IsActive() const { return !mKilled; }
    bool IsComplete() const { return mComplete; }
    bool IsPlaying() const { return mPlaying && !mKilled && !mComplete; }
    bool IsStarted() const { return mStarted; }
    bool InSequence() const { return mInSequence; }
    /// Seconds played since the delay ended (all loops).
    float Elapsed() const { return static_cast<float>(mElapsed); }
    int CompletedLoops() const { return mCompletedLoops; }
    /// Duration of all loops; infinite for endless loops.
    float FullDuration() const;
    /// True once its target has been destroyed.
    bool TargetGone() const { return mTargetWatch.Watching() && !mTargetWatch.Alive(); }

    void Play() { mPlaying = true; }
    void Pause() { mPlaying = false; }

    /// Moves on by dt seconds (the delay first); does nothing once complete, killed or paused.
    void Advance(float dt);
    /// Places the tween at `elapsed` seconds after its delay (clamped to 0..FullDuration),
    /// starting it when needed and firing its callbacks. Sequences drive their tweens with it.
    void Goto(double elapsed);
    /// Jumps to the end (the end of the current loop for endless loops) and completes.
    void Complete();
    /// Ends the tween; with complete it first jumps to the end. A target that is gone is never
    /// touched: the tween ends without applying anything. Does nothing once it has completed.
    void Kill(bool complete = false);

    /// Drops callbacks and captured accessors so that no reference cycle outlives the tween.
    virtual void Release();

protected:
    /// Reads start values from the target (first time it plays after its delay).
    virtual void Startup() {}
    /// Writes the value for eased progress `eased` (0..1, beyond for overshooting curves).
    virtual void Apply(float eased, int loopIndex) = 0;
    /// Sequences see raw positions; plain tweens ease them.
    virtual float Shape(float t) const { return Evaluate(mEase, t); }
    /// Marks the tween rewound from within a callback (a changed end value restarts it).
    void Rewind();

    friend class SequenceCore;
    friend class TweenManager;
};

} // namespace engine
