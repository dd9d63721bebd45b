/*
 * Hands out emitters that all copy one effect and differ in their seeds. Play searches for an idle
 * one and adds another if there is none; the pool draws them, while their ParticleWorld advances
 * them.
 */
#include "engine/fx/ParticlePool.h"

namespace engine {

ParticlePool::ParticlePool(ParticleEffect effect, int initialSize, uint64_t seed,
                           ParticleWorld* world)
    : mEffect(std::move(effect)), mSeed(seed), mWorld(world) {
    for (int i = 0; i < initialSize; ++i)
        Add();
}

ParticleEmitter& ParticlePool::Add() {
    // Seeds spread apart so the copies do not burst identically.
    const uint64_t seed = mSeed + 0x9E3779B97F4A7C15ull * (mEmitters.size() + 1);
    // Held by pointer, so growing the vector never moves an emitter whose address the world and
    // callers hold.
    mEmitters.push_back(std::make_unique<ParticleEmitter>(mEffect, seed, mWorld));
    return *mEmitters.back();
}

ParticleEmitter& ParticlePool::Play(float x, float y) {
    // Round-robin from the last one taken, so the oldest finished emitter is reused first.
    for (size_t n = 0; n < mEmitters.size(); ++n) {
        // mNext may equal the size after the last emitter was taken; the modulo wraps it to 0.
        const size_t i = (mNext + n) % mEmitters.size();
        if (!mEmitters[i]->IsAlive()) {
            mNext = i + 1;
            mEmitters[i]->Play(x, y);
            return *mEmitters[i];
        }
    }
    ++mGrown;
    ParticleEmitter& added = Add();
    // The new emitter sits at the end, so the next search starts again at the front.
    mNext = 0;
    added.Play(x, y);
    return added;
}

void ParticlePool::Clear() {
    for (auto& emitter : mEmitters)
        emitter->Clear();
}

int ParticlePool::InUse() const {
    int count = 0;
    for (const auto& emitter : mEmitters)
        count += emitter->IsAlive();
    return count;
}

void ParticlePool::Draw(DrawList& list) {
    for (auto& emitter : mEmitters)
        emitter->Draw(list);
}

} // namespace engine
