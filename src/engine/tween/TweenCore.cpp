/*
 * Turns elapsed seconds into a loop number, a progress from 0 to 1 and a fixed order of callbacks
 * for one tween. Advance uses up the delay and hands the rest to Goto, which starts the tween if
 * needed, writes its value through Apply and then reports finished loops and the end. Complete is
 * a Goto to the full duration, and Kill may go through Complete first. User callbacks can re-enter
 * these methods, so Goto checks the state flags and mRewinds again after running them.
 */
#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

float TweenCore::FullDuration() const {
    if (mLoops == INFINITE_LOOPS)
        return std::numeric_limits<float>::infinity();
    return std::max(0.0f, mDuration) * static_cast<float>(std::max(1, mLoops));
}

void TweenCore::Advance(float dt) {
    if (mKilled || mComplete || !mPlaying)
        return;
    if (TargetGone()) {
        Kill(false);
        return;
    }
    dt *= mTimeScale;
    // Written as a negation so that NaN is turned away along with negative steps.
    if (!(dt >= 0.0f))
        return;
    if (mDelayElapsed < mDelay) {
        mDelayElapsed += dt;
        if (mDelayElapsed < mDelay)
            return;
        // Time beyond the delay is kept: with a delay of 0.5 and 0.4 already waited, a step of
        // 0.25 plays 0.15.
        dt = mDelayElapsed - mDelay;
        mDelayElapsed = mDelay;
    }
    Goto(mElapsed + static_cast<double>(dt));
}

void TweenCore::Goto(double elapsed) {
    if (mKilled)
        return;
    if (TargetGone()) {
        Kill(false);
        return;
    }
    if (!mStarted) {
        mStarted = true;
        Startup();
        if (mOnStart)
            mOnStart();
        if (mKilled)
            return;
    }
    const unsigned rewinds = mRewinds;
    // Read only after Startup, which may have turned a speed into a duration.
    const double full = FullDuration();
    const double duration = std::max(0.0f, mDuration);
    elapsed = std::clamp(elapsed, 0.0, full);
    const bool ended = elapsed >= full;
    const int lastLoop =
        mLoops == INFINITE_LOOPS ? std::numeric_limits<int>::max() : std::max(1, mLoops) - 1;

    int loop = 0;
    float t = 1.0f;
    if (duration > 0.0 && !ended) {
        const double loops = std::floor(elapsed / duration);
        loop = loops >= static_cast<double>(lastLoop) ? lastLoop : static_cast<int>(loops);
        // With a duration of 1 and three loops, 2.25 seconds gives loop 2 and t 0.25.
        t = static_cast<float>(std::clamp((elapsed - loop * duration) / duration, 0.0, 1.0));
    } else {
        // Reached at the very end or with no duration, where t stays 1; an endless tween without
        // duration keeps its loop count, so no step callback fires.
        loop = lastLoop == std::numeric_limits<int>::max() ? mCompletedLoops : lastLoop;
    }
    if (mLoopType == LoopType::YOYO && loop % 2 == 1)
        t = 1.0f - t;

    mElapsed = elapsed;
    Apply(Shape(t), loop);
    if (mKilled)
        return;
    if (mOnUpdate)
        mOnUpdate();
    // A callback that killed, completed or rewound the tween has the last word.
    if (mKilled || mComplete || mRewinds != rewinds)
        return;

    const int completed = ended ? lastLoop + 1 : loop;
    // A long step can cross several loops, and each gets its own callback; moving backwards fires
    // none.
    while (mCompletedLoops < completed) {
        ++mCompletedLoops;
        if (mOnStepComplete)
            mOnStepComplete();
        if (mKilled || mRewinds != rewinds)
            return;
    }
    if (ended) {
        // Set before the callback, so a Kill from inside it does nothing.
        mComplete = true;
        if (mOnComplete)
            mOnComplete();
    }
}

void TweenCore::Complete() {
    if (mKilled || mComplete)
        return;
    if (mLoops == INFINITE_LOOPS) {
        // Endless: finish the loop it is in and stop there.
        const float duration = std::max(0.0f, mDuration);
        const float loopEnd =
            duration > 0.0f ? (std::floor(mElapsed / duration) + 1.0f) * duration : 0.0f;
        // A finite loop count makes FullDuration finite: at 5 seconds with a duration of 2,
        // loopEnd is 6 and mLoops becomes 3.
        mLoops = duration > 0.0f ? static_cast<int>(loopEnd / duration + 0.5f) : 1;
    }
    Goto(FullDuration());
}

void TweenCore::Kill(bool complete) {
    // A tween that already completed has nothing left to kill.
    if (mKilled || mComplete)
        return;
    if (complete && !TargetGone()) {
        Complete();
        if (mKilled)
            return;
    }
    // Reached after a successful Complete too, so mOnKill follows mOnComplete; the flag goes first
    // so that a nested Kill returns at once.
    mKilled = true;
    mPlaying = false;
    if (mOnKill)
        mOnKill();
}

void TweenCore::Rewind() {
    // The changed count tells a Goto further up the stack to stop; mStarted and mDelayElapsed
    // stay, so neither the delay nor Startup runs again.
    ++mRewinds;
    mElapsed = 0.0;
    mCompletedLoops = 0;
    mComplete = false;
}

void TweenCore::Release() {
    mOnStart = nullptr;
    mOnUpdate = nullptr;
    mOnStepComplete = nullptr;
    mOnComplete = nullptr;
    mOnKill = nullptr;
}

} // namespace engine
