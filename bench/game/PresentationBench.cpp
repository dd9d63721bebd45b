/*
 * Measures what taking and returning pooled objects costs, first with plain scene objects and then
 * with a particle effect looked up by name. Both benchmarks build their scene and pool before the
 * loop, so the setup stays out of the timing and the allocation counts. Each cycle gives back what
 * it took, which leaves the next one the same stock to draw on.
 */
#include "engine/fx/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "model/AllocationCounter.h"
#include "presentation/GameEffects.h"
#include "presentation/OrbitParticleSystem.h"
#include "presentation/OrbitPool.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Taking a spare and giving it back, with a pool at its working size: what every booster drag
// and goal flight costs the pool.
void BM_OrbitPoolPopReturn(benchmark::State& state) {
    engine::Scene scene;
    scene.SetActive();
    engine::SceneObject* parent = scene.CreateObject("spares");
    OrbitPool pool(engine::Prefab("spare", [](engine::SceneObject&) {}), parent,
                   static_cast<int>(state.range(0)));
    // Sized before the loop, so storing the popped pointers adds no allocation. All of them are
    // held before the first goes back, as many as the number passed to the pool.
    std::vector<engine::SceneObject*> taken(static_cast<size_t>(state.range(0)));
    uint64_t allocations = 0;
    for (auto _ : state) {
        benchalloc::AllocationScope scope;
        for (auto& o : taken) {
            o = pool.Pop();
        }
        for (auto* o : taken) {
            pool.ReturnToPool(o);
        }
        // Read while the scope is open, because the next iteration's scope sets the shared count
        // back to zero.
        allocations += scope.Count();
    }
    state.counters["allocs/cycle"] =
        benchmark::Counter(static_cast<double>(allocations) / state.iterations());
    state.counters["grown"] = pool.NumUnexpectedAdded();
    // An item is one pop with its return, while allocs/cycle covers the whole iteration: with
    // argument 10, one allocation per pop would show as 10.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OrbitPoolPopReturn)->Arg(10)->Arg(49);

// A named effect taken, played and handed back, as each removed piece does once per removal.
void BM_EffectTakePlayReturn(benchmark::State& state) {
    engine::Scene scene;
    scene.SetActive();
    engine::SceneObject* root = scene.CreateObject("_EFFECTS");
    auto* effects = root->AddComponent<GameEffects>();
    effects->particleSystems.valuePairs.push_back(
        {"teleport",
         engine::Prefab("teleport",
                        [](engine::SceneObject& o) {
                            engine::ParticleEffect effect;
                            effect.burstCount = 8;
                            auto* ps = o.AddComponent<engine::ParticleSystem>(effect);
                            o.AddComponent<OrbitUI::OrbitParticleSystem>()->ps = ps;
                        }),
         10});
    effects->SetUpPools();
    OrbitParticleSystemPool* pool = effects->FindPool("teleport");
    uint64_t allocations = 0;
    for (auto _ : state) {
        benchalloc::AllocationScope scope;
        OrbitUI::OrbitParticleSystem* ps = effects->GetParticleSystem("teleport");
        ps->Play({1, 2, 0});
        // No frame runs in this loop to age the burst of 8 particles, so they are cleared by hand
        // before the effect goes back.
        ps->ps->Clear();
        pool->ReturnParticleSystem(ps);
        ps->destroyOnComplete = false;
        allocations += scope.Count();
    }
    state.counters["allocs/cycle"] =
        benchmark::Counter(static_cast<double>(allocations) / state.iterations());
    state.counters["grown"] = pool->NumUnexpectedAdded();
}
BENCHMARK(BM_EffectTakePlayReturn);

} // namespace
