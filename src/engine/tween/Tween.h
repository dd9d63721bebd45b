#pragma once

#include "engine/Lifetime.h"
#include "engine/routine/Routine.h"
#include "engine/tween/SequenceCore.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/Tweener.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace engine {

/// A handle to a tween (a Tweener, an effect or a sequence). Copies refer to the same tween; an
/// empty handle ignores every call. Setters chain: Tweens::Move(t, to,
/// 1).SetEase(...).OnComplete(...). Settings take effect when the tween starts, so set them right
/// after making it.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenCore> core) : mCore(std::move(core)) {}

    bool Valid() const { return mCore != nullptr; }
    /// Still to run: neither completed nor killed.
    bool IsActive() const { return mCore && mCore->IsActive() && !mCore->IsComplete(); }
    bool IsPlaying() const { return mCore && mCore->IsPlaying(); }
    bool IsComplete() const { return mCore && mCore->IsComplete(); }
    float Duration() const { return mCore ? mCore->mDuration : 0.0f; }
    float Elapsed() const { return mCore ? mCore->Elapsed() : 0.0f; }
    int CompletedLoops() const { return mCore ? mCore->CompletedLoops() : 0; }

    Tween& SetEase(Ease ease) {
        return Set([&](TweenCore& c) { c.mEase = ease; });
    }
    Tween& SetDelay(float seconds) {
        return Set([&](TweenCore& c) { c.mDelay = seconds; });
    }
    /// loops: how many times it plays; TweenCore::INFINITE_LOOPS (-1) for endless.
    Tween& SetLoops(int loops, LoopType type = LoopType::RESTART) {
        return Set([&](TweenCore& c) {
            c.mLoops = loops < 0 ? TweenCore::INFINITE_LOOPS : std::max(1, loops);
            c.mLoopType = type;
        });
    }
    /// The duration given at creation becomes a speed in units per second.
    Tween& SetSpeedBased(bool on = true) {
        return Set([&](TweenCore& c) { c.mSpeedBased = on; });
    }
    Tween& SetRelative(bool on = true) {
        return Set([&](TweenCore& c) { c.mRelative = on; });
    }
    /// Plays from the given end value back to the current value.
    Tween& From() {
        return Set([&](TweenCore& c) { c.mFrom = true; });
    }
    Tween& SetSnapping(bool on = true) {
        return Set([&](TweenCore& c) { c.mSnapping = on; });
    }
    /// Runs on real time, unaffected by the game's time scale.
    Tween& SetIgnoreTimeScale(bool on = true) {
        return Set([&](TweenCore& c) { c.mIgnoreTimeScale = on; });
    }
    /// Decoration that tells the player nothing: it moves on the ambient clock, which slows down
    /// and stops while the player leaves the game alone.
    Tween& SetAmbient(bool on = true) {
        return Set([&](TweenCore& c) { c.mAmbient = on; });
    }
    Tween& SetTimeScale(float scale) {
        return Set([&](TweenCore& c) { c.mTimeScale = scale; });
    }
    /// Ties the tween to a target: killed with TweenManager::Kill(key), ended when the watch dies.
    Tween& SetTarget(const void* key, LifetimeWatch watch = {}) {
        return Set([&](TweenCore& c) {
            c.mTargetKey = key;
            c.mTargetWatch = watch;
        });
    }

    Tween& OnStart(TweenCallback f) {
        return Set([&](TweenCore& c) { c.mOnStart = std::move(f); });
    }
    Tween& OnUpdate(TweenCallback f) {
        return Set([&](TweenCore& c) { c.mOnUpdate = std::move(f); });
    }
    Tween& OnStepComplete(TweenCallback f) {
        return Set([&](TweenCore& c) { c.mOnStepComplete = std::move(f); });
    }
    Tween& OnComplete(TweenCallback f) {
        return Set([&](TweenCore& c) { c.mOnComplete = std::move(f); });
    }
    Tween& OnKill(TweenCallback f) {
        return Set([&](TweenCore& c) { c.mOnKill = std::move(f); });
    }

    void Pause() const {
        if (mCore)
            mCore->Pause();
    }
    void Play() const {
        if (mCore)
            mCore->Play();
    }
    void Complete() const {
        if (mCore)
            mCore->Complete();
    }
    void Kill(bool complete = false) const {
        if (mCore)
            mCore->Kill(complete);
    }

    /// For a tween of T values: aims it at a new end and plays it again (see Tweener).
    template <class T> bool ChangeEndValue(const T& end, bool snapStart = true) const {
        auto* tweener = dynamic_cast<Tweener<T>*>(mCore.get());
        if (tweener)
            tweener->ChangeEndValue(end, snapStart);
        return tweener != nullptr;
    }

    /// co_await tween.WaitForCompletion() (or co_await tween) in a routine resumes in the frame
    /// after it completed or was killed; an empty handle does not wait.
    WaitUntil WaitForCompletion() const {
        std::shared_ptr<TweenCore> core = mCore;
        if (!core)
            return WaitUntil{};
        return WaitUntil{[core] { return core->IsComplete() || !core->IsActive(); }};
    }
    WaitUntil operator co_await() const { return WaitForCompletion(); }

    const std::shared_ptr<TweenCore>& Core() const { return mCore; }

protected:
    template <class F> Tween& Set(F&& f) {
        if (mCore)
            f(*mCore);
        return *this;
    }

    std::shared_ptr<TweenCore> mCore;
};

/// A handle to a sequence: tweens and callbacks on one timeline (see SequenceCore).
class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<SequenceCore> core)
        : Tween(core), mSequence(std::move(core)) {}

    Sequence& Append(const Tween& tween) {
        return Do([&](SequenceCore& s) { s.Append(tween.Core()); });
    }
    Sequence& Join(const Tween& tween) {
        return Do([&](SequenceCore& s) { s.Join(tween.Core()); });
    }
    Sequence& Insert(float atTime, const Tween& tween) {
        return Do([&](SequenceCore& s) { s.Insert(atTime, tween.Core()); });
    }
    Sequence& AppendInterval(float seconds) {
        return Do([&](SequenceCore& s) { s.AppendInterval(seconds); });
    }
    Sequence& PrependInterval(float seconds) {
        return Do([&](SequenceCore& s) { s.PrependInterval(seconds); });
    }
    Sequence& AppendCallback(TweenCallback f) {
        return Do([&](SequenceCore& s) { s.AppendCallback(std::move(f)); });
    }
    Sequence& InsertCallback(float atTime, TweenCallback f) {
        return Do([&](SequenceCore& s) { s.InsertCallback(atTime, std::move(f)); });
    }

private:
    template <class F> Sequence& Do(F&& f) {
        if (mSequence)
            f(*mSequence);
        return *this;
    }
    std::shared_ptr<SequenceCore> mSequence;
};

} // namespace engine
