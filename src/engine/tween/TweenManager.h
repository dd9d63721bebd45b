#pragma once

#include "engine/tween/TweenCore.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

/// Advances every running tween once per frame, after the routines and before rendering, and
/// drops the ones that completed or were killed. Tweens register themselves when they are made.
class TweenManager {
public:
    TweenManager() = default;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    /// The engine's manager; the tween factories register with it.
    static TweenManager& Default();

    void Add(std::shared_ptr<TweenCore> tween);

    /// The per-frame entry point: game-time tweens move by deltaTime, those that ignore the
    /// time scale by unscaledDeltaTime, decoration by Ambient::DeltaTime(), all times the
    /// manager's own time scale. A tween made
    /// while this runs (in a callback) starts moving in the next frame.
    void Update(float deltaTime, float unscaledDeltaTime);

    /// Kills every tween on that target (not those inside sequences); with complete, each jumps to
    /// its end first. Returns how many were killed.
    int Kill(const void* targetKey, bool complete = false);
    void KillAll(bool complete = false);
    /// Kills every tween and lets go of it at once (shutdown, tests); from inside a tween callback
    /// the letting go waits for the end of the update.
    void Clear();
    bool IsTweening(const void* targetKey) const;
    /// Tweens still running or waiting for their delay (sequences count once).
    std::size_t Count() const;
    /// Whether any tween but decoration (SetAmbient) is running or waiting for its delay.
    bool AnyMoving() const;
    /// Tweens and sequences registered since the manager was made (benchmarks tell the frames
    /// that start one from those that do not).
    std::uint64_t Made() const { return mMade; }

    /// A global speed for every tween (1 is normal, 0 freezes them), on top of the game time scale.
    float TimeScale() const { return mTimeScale; }
    void SetTimeScale(float scale) { mTimeScale = scale > 0.0f ? scale : 0.0f; }

private:
    std::vector<std::shared_ptr<TweenCore>> Snapshot() const;

    std::vector<std::shared_ptr<TweenCore>> mTweens;
    std::vector<std::shared_ptr<TweenCore>> mAdded;
    // Reused lists of Update and Kill.
    std::vector<std::shared_ptr<TweenCore>> mFinished;
    std::vector<std::shared_ptr<TweenCore>> mKillTargets;
    bool mUpdating = false;
    std::uint64_t mMade = 0;
    float mTimeScale = 1.0f;
};

} // namespace engine
