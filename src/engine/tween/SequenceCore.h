#pragma once

#include "engine/tween/TweenCore.h"

#include <memory>
#include <vector>

namespace engine {

/// A timeline of tweens and callbacks, itself a tween: it can be delayed, looped, waited for and
/// killed like one. Tweens placed in it leave the manager and are driven by the sequence alone.
/// A tween in a sequence starts (reads its start values) when the sequence first reaches it.
class SequenceCore : public TweenCore {
public:
    SequenceCore();
    ~SequenceCore() override;
    SequenceCore(const SequenceCore&) = delete;
    SequenceCore& operator=(const SequenceCore&) = delete;

    /// Places a tween at the end of the sequence.
    void Append(std::shared_ptr<TweenCore> tween);
    /// Places a tween at the same time as the last one placed (or at 0 when there is none).
    void Join(std::shared_ptr<TweenCore> tween);
    /// Places a tween at a time, which need not be the end; the sequence grows to hold it.
    void Insert(float atTime, std::shared_ptr<TweenCore> tween);
    void AppendInterval(float seconds);
    /// Shifts everything placed so far later by seconds.
    void PrependInterval(float seconds);
    void AppendCallback(TweenCallback callback);
    void InsertCallback(float atTime, TweenCallback callback);

    std::size_t Size() const { return mItems.size(); }
    void Release() override;

protected:
    void Startup() override {}
    void Apply(float eased, int loopIndex) override;
    float Shape(float t) const override { return Evaluate(mEase, t); }

private:
    struct Item {
        float at = 0.0f;
        std::shared_ptr<TweenCore> tween;
        TweenCallback callback;
    };
    void Place(float atTime, std::shared_ptr<TweenCore> tween);
    void Reserve();
    /// Moves the play head to position, placing every tween and firing the callbacks it passes.
    void PlayTo(float position, bool backwards);

    std::vector<Item> mItems;
    // Indices of the callbacks a step passes; nested steps (a callback that moves this sequence)
    // use the part past their caller's.
    std::vector<std::size_t> mDue;
    float mLastPlaced = 0.0f;
    float mPosition = 0.0f;
    int mLoop = 0;
    bool mApplied = false;
    bool mFreshLoop = false;
    bool mReleased = false;
};

} // namespace engine
