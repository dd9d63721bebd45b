#include "presentation/GameEffects.h"

#include "engine/DebugLog.h"
#include "presentation/OrbitParticleSystem.h"

#include <string>

void GameEffects::Start() {
    SetUpPools();
}

void GameEffects::SetUpPools() {
    if (has_updated) {
        return;
    }
    has_updated = true;
    for (const KeyValuePair& pair : particleSystems.valuePairs) {
        // A name asked for before start-up already has its pool.
        if (!pair.value.Valid() || FindPool(pair.key)) {
            continue;
        }
        particleSystemPools.emplace(pair.key, std::make_unique<OrbitParticleSystemPool>(
                                                  pair.value, pair.key, pair.amount, &GetObject()));
    }
}

OrbitParticleSystemPool* GameEffects::FindPool(std::string_view name) const {
    auto it = particleSystemPools.find(name);
    return it == particleSystemPools.end() ? nullptr : it->second.get();
}

OrbitUI::OrbitParticleSystem* GameEffects::GetParticleSystem(std::string_view name) {
    OrbitParticleSystemPool* pool = FindPool(name);
    if (!pool) {
        const std::string key(name);
        const engine::Prefab* effect = particleSystems.Get(key);
        if (!effect || !effect->Valid()) {
            // Every effect the game plays has a template in the scene; a missing one shows
            // nothing rather than taking the game down.
            engine::DebugLog::LogError("No particle effect named: " + key);
            return nullptr;
        }
        auto made = std::make_unique<OrbitParticleSystemPool>(*effect, key, NUM_CREATE_ON_START,
                                                              &GetObject());
        pool = made.get();
        particleSystemPools.emplace(key, std::move(made));
        pool->AddParticleSystem();
    }
    return pool->GetParticleSystem();
}
