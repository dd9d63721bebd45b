#include "engine/fx/ParticleSystem.h"

#include "engine/scene/Transform.h"

namespace engine {

namespace {
// Each system draws a different sequence, the same on every run.
uint64_t NextSeed() {
    static uint64_t sNext = 0x5eed;
    return ++sNext;
}
} // namespace

ParticleSystem::ParticleSystem() : ParticleSystem(ParticleEffect{}) {}

ParticleSystem::ParticleSystem(const ParticleEffect& effect) : mEmitter(effect, NextSeed()) {}

void ParticleSystem::FollowObject() {
    const Vector3 p = GetTransform().Position();
    mEmitter.SetPosition(p.x, p.y);
}

void ParticleSystem::Play() {
    FollowObject();
    mEmitter.Play();
}

void ParticleSystem::Update() {
    if (mEmitter.IsEmitting())
        FollowObject();
}

} // namespace engine
