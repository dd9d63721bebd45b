#pragma once

#include "engine/fx/ParticleEmitter.h"
#include "engine/scene/Component.h"

namespace engine {

/// A particle effect on a scene object: Play() starts it at the object's world position, and new
/// particles follow the object while it moves. Particles live in world space and draw with the
/// world or canvas they are in. Deactivating the object clears what is in flight.
class ParticleSystem : public Component, public Drawable {
public:
    ParticleSystem();
    explicit ParticleSystem(const ParticleEffect& effect);

    void SetEffect(const ParticleEffect& effect) { mEmitter.SetEffect(effect); }
    const ParticleEffect& Effect() const { return mEmitter.Effect(); }

    void Play();
    void Stop() { mEmitter.Stop(); }
    void Clear() { mEmitter.Clear(); }
    /// Emitting, or some particle still alive.
    bool IsAlive() const { return mEmitter.IsAlive(); }
    bool IsEmitting() const { return mEmitter.IsEmitting(); }
    float Duration() const { return mEmitter.Duration(); }
    float Elapsed() const { return mEmitter.Elapsed(); }

    int SortingOrder() const override { return mSortingOrder; }
    void SetSortingOrder(int order) { mSortingOrder = order; }

    ParticleEmitter& Emitter() { return mEmitter; }
    const ParticleEmitter& Emitter() const { return mEmitter; }

    void Draw(DrawList& list) override { mEmitter.Draw(list); }

protected:
    void Update() override;
    void OnDisable() override { mEmitter.Clear(); }

private:
    void FollowObject();

    // Held in place, not behind a pointer: every frame asks it whether it emits.
    ParticleEmitter mEmitter;
    int mSortingOrder = 0;
};

} // namespace engine
