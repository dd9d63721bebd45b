#pragma once

#include "core/Logger.h"
#include "engine/Lifetime.h"
#include "engine/scene/Prefab.h"
#include "presentation/PoolLists.h"

#include <string>
#include <vector>

namespace engine {
class SceneObject;
}

namespace OrbitUI {
class OrbitParticleSystem;
}

/// The copies of one named effect. Handed-out effects come back by themselves when they finish.
class OrbitParticleSystemPool {
public:
    /// Makes initial_size copies of ps under parent (the effects root).
    OrbitParticleSystemPool(engine::Prefab ps, std::string name, int initial_size,
                            engine::SceneObject* parent);
    ~OrbitParticleSystemPool();
    OrbitParticleSystemPool(const OrbitParticleSystemPool&) = delete;
    OrbitParticleSystemPool& operator=(const OrbitParticleSystemPool&) = delete;

    /// One more spare copy; false when the template makes no effect.
    bool AddParticleSystem();
    /// A spare copy, still inactive (Play activates it); grows the pool when none is spare.
    /// nullptr only when the template makes no effect.
    OrbitUI::OrbitParticleSystem* GetParticleSystem();
    /// Puts the handed-out copy with ps's name back among the spare ones.
    void ReturnParticleSystem(OrbitUI::OrbitParticleSystem* ps);

    const std::string& Name() const { return mName; }
    int InUseCount() const { return static_cast<int>(mLists.InUse().size()); }
    int UnusedCount() const { return static_cast<int>(mLists.Unused().size()); }
    int NumUnexpectedAdded() const { return mLists.NumUnexpectedAdded(); }
    engine::LifetimeWatch Watch() const { return mLifetime.Watch(); }

private:
    using Entry = PoolLists<OrbitUI::OrbitParticleSystem>::Entry;
    static bool Gone(const Entry& entry) { return !entry.watch.Alive(); }

    PoolLists<OrbitUI::OrbitParticleSystem> mLists;
    engine::Prefab mParticleSystem;
    std::string mName;
    engine::SceneObject* mParent = nullptr;
    engine::LifetimeWatch mParentWatch;
    Logger mLog;
    engine::Lifetime mLifetime;
};
