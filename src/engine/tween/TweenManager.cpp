#include "engine/tween/TweenManager.h"

#include "engine/time/Ambient.h"

#include <algorithm>
#include <utility>

namespace engine {

TweenManager& TweenManager::Default() {
    static TweenManager sDefault;
    return sDefault;
}

void TweenManager::Add(std::shared_ptr<TweenCore> tween) {
    if (!tween)
        return;
    ++mMade;
    (mUpdating ? mAdded : mTweens).push_back(std::move(tween));
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    mUpdating = true;
    const std::size_t count = mTweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A copy keeps the tween alive while its callbacks run.
        std::shared_ptr<TweenCore> tween = mTweens[i];
        if (tween->mInSequence)
            continue;
        const float seconds = tween->mAmbient           ? Ambient::DeltaTime()
                              : tween->mIgnoreTimeScale ? unscaledDeltaTime
                                                        : deltaTime;
        tween->Advance(seconds * mTimeScale);
    }
    mUpdating = false;

    // Finished tweens let go of their callbacks here, never while one of them runs. The list is
    // borrowed from the manager so that a steady frame allocates nothing.
    std::vector<std::shared_ptr<TweenCore>> finished = std::exchange(mFinished, {});
    auto done = [](const std::shared_ptr<TweenCore>& t) {
        return t->mKilled || t->mComplete || t->mInSequence;
    };
    for (const auto& tween : mTweens)
        if (done(tween) && !tween->mInSequence)
            finished.push_back(tween);
    mTweens.erase(std::remove_if(mTweens.begin(), mTweens.end(), done), mTweens.end());
    for (auto& tween : mAdded)
        mTweens.push_back(std::move(tween));
    mAdded.clear();
    for (const auto& tween : finished)
        tween->Release();
    finished.clear();
    if (finished.capacity() > mFinished.capacity())
        mFinished = std::move(finished);
}

std::vector<std::shared_ptr<TweenCore>> TweenManager::Snapshot() const {
    std::vector<std::shared_ptr<TweenCore>> all = mTweens;
    all.insert(all.end(), mAdded.begin(), mAdded.end());
    return all;
}

int TweenManager::Kill(const void* targetKey, bool complete) {
    // Only the tweens on that target are held: their callbacks may add or kill others. The list
    // is borrowed from the manager (a kill from inside a callback gets a fresh one).
    std::vector<std::shared_ptr<TweenCore>> targets = std::exchange(mKillTargets, {});
    auto onTarget = [targetKey](const TweenCore& tween) {
        return tween.mTargetKey == targetKey && !tween.mKilled && !tween.mInSequence &&
               !tween.mComplete;
    };
    for (const auto& tween : mTweens)
        if (onTarget(*tween))
            targets.push_back(tween);
    for (const auto& tween : mAdded)
        if (onTarget(*tween))
            targets.push_back(tween);
    int killed = 0;
    for (const auto& tween : targets) {
        // An earlier kill's callbacks may have ended it already.
        if (!onTarget(*tween))
            continue;
        tween->Kill(complete);
        ++killed;
    }
    targets.clear();
    if (targets.capacity() > mKillTargets.capacity())
        mKillTargets = std::move(targets);
    return killed;
}

void TweenManager::KillAll(bool complete) {
    for (const auto& tween : Snapshot())
        if (!tween->mKilled && !tween->mInSequence && !tween->mComplete)
            tween->Kill(complete);
}

void TweenManager::Clear() {
    KillAll(false);
    if (mUpdating) {
        // Called from a callback after all: the sweep at the end of Update lets go of them.
        for (const auto& tween : Snapshot())
            tween->mKilled = true;
        return;
    }
    std::vector<std::shared_ptr<TweenCore>> all = Snapshot();
    mTweens.clear();
    mAdded.clear();
    for (const auto& tween : all) {
        tween->mKilled = true;
        tween->Release();
    }
}

bool TweenManager::IsTweening(const void* targetKey) const {
    auto running = [&](const std::shared_ptr<TweenCore>& t) {
        return t->mTargetKey == targetKey && !t->mKilled && !t->mComplete && !t->mInSequence;
    };
    return std::any_of(mTweens.begin(), mTweens.end(), running) ||
           std::any_of(mAdded.begin(), mAdded.end(), running);
}

bool TweenManager::AnyMoving() const {
    auto moving = [](const std::shared_ptr<TweenCore>& t) {
        return !t->mKilled && !t->mComplete && !t->mInSequence && !t->mAmbient;
    };
    return std::any_of(mTweens.begin(), mTweens.end(), moving) ||
           std::any_of(mAdded.begin(), mAdded.end(), moving);
}

std::size_t TweenManager::Count() const {
    auto running = [](const std::shared_ptr<TweenCore>& t) {
        return !t->mKilled && !t->mComplete && !t->mInSequence;
    };
    return static_cast<std::size_t>(std::count_if(mTweens.begin(), mTweens.end(), running) +
                                    std::count_if(mAdded.begin(), mAdded.end(), running));
}

} // namespace engine
