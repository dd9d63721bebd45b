#include "engine/tween/SequenceCore.h"

#include "engine/DebugLog.h"
#include "engine/ListPool.h"

#include <algorithm>

namespace engine {

SequenceCore::SequenceCore() {
    mEase = Ease::LINEAR;
}

SequenceCore::~SequenceCore() {
    ListPool<Item>::Give(std::move(mItems));
    ListPool<std::size_t>::Give(std::move(mDue));
}

void SequenceCore::Place(float atTime, std::shared_ptr<TweenCore> tween) {
    if (!tween || tween.get() == this)
        return;
    if (tween->mInSequence) {
        DebugLog::LogWarning("Tween is already in a sequence; not placed again");
        return;
    }
    if (tween->mLoops == INFINITE_LOOPS) {
        DebugLog::LogWarning("Endless tween placed in a sequence plays one loop");
        tween->mLoops = 1;
    }
    if (tween->mSpeedBased) {
        DebugLog::LogWarning("Speed-based tween placed in a sequence uses its speed as a duration");
        tween->mSpeedBased = false;
    }
    tween->mInSequence = true;
    tween->mPlaying = true;
    mLastPlaced = std::max(0.0f, atTime);
    // The tween's own delay becomes part of its place on the timeline.
    atTime = mLastPlaced + std::max(0.0f, tween->mDelay);
    tween->mDelay = 0.0f;
    tween->mDelayElapsed = 0.0f;
    Reserve();
    mItems.push_back(Item{atTime, std::move(tween), nullptr});
    mDuration = std::max(mDuration, atTime + mItems.back().tween->FullDuration());
}

void SequenceCore::Reserve() {
    // Most sequences hold a handful of items: one block up front (a finished sequence's) instead
    // of growing it step by step.
    constexpr std::size_t USUAL = 8;
    if (mItems.capacity() == 0) {
        mItems = ListPool<Item>::Take(USUAL);
        mItems.reserve(USUAL);
    }
}

void SequenceCore::Append(std::shared_ptr<TweenCore> tween) {
    Place(mDuration, std::move(tween));
}

void SequenceCore::Join(std::shared_ptr<TweenCore> tween) {
    Place(mLastPlaced, std::move(tween));
}

void SequenceCore::Insert(float atTime, std::shared_ptr<TweenCore> tween) {
    Place(atTime, std::move(tween));
}

void SequenceCore::AppendInterval(float seconds) {
    mDuration += std::max(0.0f, seconds);
}

void SequenceCore::PrependInterval(float seconds) {
    seconds = std::max(0.0f, seconds);
    for (Item& item : mItems)
        item.at += seconds;
    mLastPlaced += seconds;
    mDuration += seconds;
}

void SequenceCore::AppendCallback(TweenCallback callback) {
    InsertCallback(mDuration, std::move(callback));
}

void SequenceCore::InsertCallback(float atTime, TweenCallback callback) {
    if (!callback)
        return;
    atTime = std::max(0.0f, atTime);
    Reserve();
    mItems.push_back(Item{atTime, nullptr, std::move(callback)});
    mDuration = std::max(mDuration, atTime);
}

void SequenceCore::Apply(float eased, int loopIndex) {
    const float position = eased * mDuration;
    const bool backwards = mLoopType == LoopType::YOYO && loopIndex % 2 == 1;
    if (!mApplied) {
        mApplied = true;
        mLoop = loopIndex;
        mPosition = 0.0f;
        mFreshLoop = true;
    } else if (loopIndex != mLoop) {
        // Finish the loop that ended first, so that nothing placed near its end is skipped.
        const bool wasBackwards = mLoopType == LoopType::YOYO && mLoop % 2 == 1;
        PlayTo(wasBackwards ? 0.0f : mDuration, wasBackwards);
        if (mKilled)
            return;
        mLoop = loopIndex;
        if (mLoopType == LoopType::RESTART) {
            // Rewind, last placed first, so that the earliest tween on a value has the last word.
            for (auto it = mItems.rbegin(); it != mItems.rend(); ++it) {
                if (!it->tween || !it->tween->mStarted || it->tween->mKilled)
                    continue;
                it->tween->mComplete = false;
                it->tween->mCompletedLoops = 0;
                it->tween->Goto(0.0f);
                if (mKilled)
                    return;
            }
            mPosition = 0.0f;
            mFreshLoop = true;
        }
    }
    PlayTo(position, backwards);
}

void SequenceCore::PlayTo(float position, bool backwards) {
    const float previous = mPosition;
    const bool fresh = mFreshLoop;
    mFreshLoop = false;
    mPosition = position;

    // Going backwards the later tweens are placed first, so that earlier ones win on shared values.
    const std::size_t count = mItems.size();
    for (std::size_t n = 0; n < count; ++n) {
        Item& item = mItems[backwards ? count - 1 - n : n];
        if (!item.tween)
            continue;
        TweenCore& tween = *item.tween;
        if (tween.mKilled)
            continue;
        const float local = position - item.at;
        if (local < 0.0f && !tween.mStarted)
            continue;
        if (tween.mComplete && local >= tween.FullDuration())
            continue;
        if (local <= 0.0f && tween.mStarted && !tween.mComplete && tween.mElapsed == 0.0)
            continue; // already resting at its start
        if (tween.mComplete) {
            tween.mComplete = false;
            tween.mCompletedLoops = 0;
        }
        tween.Goto(local);
        if (mKilled)
            return;
    }
    if (backwards)
        return;
    // Callbacks fire when the play head passes them going forward; those at 0 at each loop start.
    const std::size_t base = mDue.size();
    if (mDue.capacity() == 0)
        mDue = ListPool<std::size_t>::Take();
    for (std::size_t i = 0; i < mItems.size(); ++i) {
        const Item& item = mItems[i];
        if (item.callback && (item.at > previous || (fresh && item.at == previous)) &&
            item.at <= position)
            mDue.push_back(i);
    }
    const std::size_t end = mDue.size();
    for (std::size_t d = base; d < end; ++d) {
        const std::size_t i = mDue[d];
        // Held aside while it runs: the callback may add to this sequence, which moves the items.
        TweenCallback callback = std::move(mItems[i].callback);
        if (!callback)
            continue; // already running further up (a callback that moved this sequence)
        callback();
        if (!mReleased && !mItems[i].callback)
            mItems[i].callback = std::move(callback);
        if (mKilled)
            break;
    }
    mDue.resize(base);
}

void SequenceCore::Release() {
    TweenCore::Release();
    mReleased = true;
    for (Item& item : mItems) {
        if (item.tween) {
            // Whoever waits on a tween of a finished sequence stops waiting.
            item.tween->mKilled = true;
            item.tween->Release();
        }
        item.callback = nullptr;
    }
}

} // namespace engine
