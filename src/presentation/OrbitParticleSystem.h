#pragma once

#include "engine/Lifetime.h"
#include "engine/Math.h"
#include "engine/scene/Component.h"

#include <string>

namespace engine {
class ParticleSystem;
}

class OrbitParticleSystemPool;

namespace OrbitUI {

/// A pooled one-shot effect: plays where it is asked to and goes back to its pool on the fixed
/// step after its particles have died out.
class OrbitParticleSystem : public engine::Component {
public:
    engine::ParticleSystem* ps = nullptr;
    /// Set by Play: hand the effect back once its particles have died out.
    bool destroyOnComplete = false;
    OrbitParticleSystemPool* pool = nullptr;
    /// Unique per instance, so a pool can tell its copies apart.
    std::string mName;
    /// Counter behind the instance names, shared by every effect.
    static int id;

    void SetPool(OrbitParticleSystemPool* new_pool, const std::string& type_name);
    bool HasPool() const { return pool != nullptr; }
    void Play(engine::Vector3 position);

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    engine::LifetimeWatch mPoolWatch;
};

} // namespace OrbitUI
