#include "engine/fx/ParticlePool.h"
#include "engine/render/DrawList.h"

#include <benchmark/benchmark.h>

namespace {

// 300 live particles (ten bursts of 30 on pooled emitters), simulated and drawn per frame.
void BM_ParticlesAdvanceAndDraw(benchmark::State& state) {
    engine::ParticleWorld world;
    engine::ParticleEffect effect;
    effect.burstCount = 30;
    effect.duration = 0.0f;
    effect.lifetimeMin = effect.lifetimeMax = 1e6f; // stay alive for the whole run
    effect.gravityY = -200.0f;
    effect.startSizeMin = 8.0f;
    effect.startSizeMax = 16.0f;
    engine::ParticlePool pool(effect, 10, 1, &world);
    for (int i = 0; i < 10; ++i)
        pool.Play(100.0f * i, 960.0f);
    engine::DrawList list;
    for (auto _ : state) {
        world.Advance(1.0f / 60.0f);
        list.Begin(1080, 1920);
        pool.Draw(list);
        benchmark::DoNotOptimize(list.QuadCount());
    }
    state.counters["particles"] = world.ParticleCount();
}
BENCHMARK(BM_ParticlesAdvanceAndDraw);

} // namespace
