#pragma once

#include "engine/scene/Component.h"
#include "presentation/OrbitParticleSystemPool.h"
#include "stage/KeyValuePair.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class AudioSource;
}

namespace OrbitUI {
class OrbitParticleSystem;
}

/// The named one-shot particle effects of the game, each with a pool of its own, and the two
/// audio players.
class GameEffects : public engine::Component {
public:
    enum POOL_INDEX { IN_USE = 0, UNUSED = 1 };
    /// Pool size for a name first asked for after start-up.
    static constexpr int NUM_CREATE_ON_START = 10;

    ObjectDictionary particleSystems;
    std::map<std::string, std::unique_ptr<OrbitParticleSystemPool>, std::less<>>
        particleSystemPools;
    engine::AudioSource* musicAudio = nullptr;
    engine::AudioSource* effectsAudio = nullptr;
    bool has_updated = false;

    /// Makes the pools of the configured effects; runs once.
    void SetUpPools();
    /// A spare copy of the named effect, pooled on first use; nullptr for a name no template has.
    OrbitUI::OrbitParticleSystem* GetParticleSystem(std::string_view name);
    /// The pool of a name, nullptr before its first use.
    OrbitParticleSystemPool* FindPool(std::string_view name) const;

protected:
    void Start() override;
};
