/*
 * Plays one pooled effect and hands it back by itself: Play arms destroyOnComplete, and
 * FixedUpdate waits for the particles to die out before returning the instance to the pool given
 * to SetPool.
 */
#include "presentation/OrbitParticleSystem.h"

#include "engine/fx/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "presentation/OrbitParticleSystemPool.h"

#include <string>

namespace OrbitUI {

int OrbitParticleSystem::id = 0;

void OrbitParticleSystem::Awake() {
    if (!ps) {
        ps = GetObject().GetComponent<engine::ParticleSystem>();
    }
}

void OrbitParticleSystem::SetPool(OrbitParticleSystemPool* new_pool, const std::string& type_name) {
    // The counter runs across all type names, so two pools never produce the same number.
    ++id;
    mName = type_name + "_" + std::to_string(id);
    pool = new_pool;
    mPoolWatch = new_pool ? new_pool->Watch() : engine::LifetimeWatch{};
}

void OrbitParticleSystem::Play(engine::Vector3 position) {
    GetObject().SetActive(true);
    GetTransform().SetPosition(position);
    if (!ps) {
        ps = GetObject().GetComponent<engine::ParticleSystem>();
    }
    if (ps) {
        ps->Play();
    }
    destroyOnComplete = true;
}

void OrbitParticleSystem::FixedUpdate() {
    // Without a particle system the effect counts as finished on the next fixed step.
    if (!destroyOnComplete || (ps && ps->IsAlive())) {
        return;
    }
    if (pool && mPoolWatch.Alive()) {
        pool->ReturnParticleSystem(this);
    }
    if (ps) {
        ps->Clear();
    }
    destroyOnComplete = false;
}

} // namespace OrbitUI
