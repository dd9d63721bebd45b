#pragma once

#include "engine/Random.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/render/DrawList.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class ParticleWorld;

/// One live particle.
struct Particle {
    float x = 0, y = 0;
    float vx = 0, vy = 0;
    float age = 0, lifetime = 1;
    float startSize = 0;
    float rotation = 0, spin = 0;
};

/// An instance of a particle effect: Play() starts it at a place, Advance() simulates it and
/// Draw() pushes one tinted quad per particle. It draws its randomness from a generator of its
/// own, so effects never shift the game's global random sequence. Emitters register with a
/// ParticleWorld, whose Advance the frame calls once.
class ParticleEmitter : public Drawable {
public:
    explicit ParticleEmitter(ParticleEffect effect, uint64_t seed = 1,
                             ParticleWorld* world = nullptr);
    ~ParticleEmitter() override;
    ParticleEmitter(const ParticleEmitter&) = delete;
    ParticleEmitter& operator=(const ParticleEmitter&) = delete;

    /// Clears what is left of an earlier play, moves to (x, y), emits the burst and runs for the
    /// effect's duration.
    void Play(float x, float y);
    void Play() { Play(mX, mY); }
    /// Emits extra particles now, at the current position.
    void Emit(int count);
    /// Stops emitting; particles in flight live out their lifetimes.
    void Stop() { mEmitting = false; }
    /// Removes every particle and stops.
    void Clear();

    /// Emitting, or some particle still alive.
    bool IsAlive() const { return mEmitting || !mParticles.empty(); }
    bool IsEmitting() const { return mEmitting; }
    float Duration() const { return mEffect.duration; }
    /// Seconds since the last Play.
    float Elapsed() const { return mElapsed; }

    /// New particles start here; those in flight keep their course.
    void SetPosition(float x, float y) {
        mX = x;
        mY = y;
    }
    float X() const { return mX; }
    float Y() const { return mY; }

    void Advance(float seconds);
    void Draw(DrawList& list) override;

    const ParticleEffect& Effect() const { return mEffect; }
    /// Takes effect from the next Play.
    void SetEffect(const ParticleEffect& effect);
    const std::vector<Particle>& Particles() const { return mParticles; }
    int ParticleCount() const { return static_cast<int>(mParticles.size()); }
    RandomGenerator& Generator() { return mRandom; }

private:
    void Spawn();
    const Sprite* ResolveSprite();

    // First, beside the vtable pointer: whether it is alive is all a frame reads of an idle
    // emitter, and the long effect comes after.
    std::vector<Particle> mParticles;
    bool mEmitting = false;
    float mX = 0, mY = 0;
    float mElapsed = 0;
    float mEmitCarry = 0;
    ParticleEffect mEffect;
    RandomGenerator mRandom;
    ParticleWorld* mWorld;
    std::shared_ptr<Sprite> mSprite;
    bool mSpriteResolved = false;
};

/// Every emitter of a run, advanced together once per frame.
class ParticleWorld {
public:
    /// The world the running game uses; emitters made without a world join it.
    static ParticleWorld& Main();

    void Advance(float seconds);
    int EmitterCount() const { return static_cast<int>(mEmitters.size()); }
    /// Whether any emitter but decoration still emits or has particles in flight.
    bool AnyMoving() const;
    /// Particles alive across every emitter.
    int ParticleCount() const;

private:
    friend class ParticleEmitter;
    void Add(ParticleEmitter* emitter) { mEmitters.push_back(emitter); }
    void Remove(ParticleEmitter* emitter);

    std::vector<ParticleEmitter*> mEmitters;
};

} // namespace engine
