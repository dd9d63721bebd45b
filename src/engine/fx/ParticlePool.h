#pragma once

#include "engine/fx/ParticleEmitter.h"

#include <memory>
#include <vector>

namespace engine {

/// Emitters of one effect kept for reuse. Play() takes one whose last play has died out, or adds
/// one when all are busy, so once the pool has grown to its working size nothing is made or freed
/// during play.
class ParticlePool : public Drawable {
public:
    ParticlePool(ParticleEffect effect, int initialSize, uint64_t seed = 1,
                 ParticleWorld* world = nullptr);

    /// Plays the effect at (x, y) on a free emitter; the reference stays valid as long as the pool.
    ParticleEmitter& Play(float x, float y);
    void Clear();

    int Size() const { return static_cast<int>(mEmitters.size()); }
    /// Emitters still alive.
    int InUse() const;
    /// Emitters added beyond the initial size because every one was busy.
    int Grown() const { return mGrown; }
    const ParticleEffect& Effect() const { return mEffect; }

    void Draw(DrawList& list) override;

private:
    ParticleEmitter& Add();

    ParticleEffect mEffect;
    uint64_t mSeed;
    ParticleWorld* mWorld;
    std::vector<std::unique_ptr<ParticleEmitter>> mEmitters;
    size_t mNext = 0;
    int mGrown = 0;
};

} // namespace engine
