// Per-frame cost of the tween manager and the routine runner at the sizes the game reaches
// (a board's worth of moving pieces) and well beyond.
#include "engine/Lifetime.h"
#include "engine/Math.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace engine;

namespace {

void BM_TweenUpdate(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<Vector3> values(count);
    TweenManager& manager = TweenManager::Default();
    for (int i = 0; i < count; ++i) {
        Vector3* v = &values[i];
        Tweens::To<Vector3>([v] { return *v; }, [v](const Vector3& x) { *v = x; }, Vector3{1, 2, 3},
                            1.0f)
            .SetEase(Ease::IN_OUT_QUAD)
            .SetLoops(-1, LoopType::YOYO);
    }
    for (auto _ : state) {
        manager.Update(1.0f / 60.0f, 1.0f / 60.0f);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
    manager.Clear();
}
BENCHMARK(BM_TweenUpdate)->Arg(30)->Arg(1000)->Arg(10000);

/// Something that fades, with a lifetime of its own as a scene's images have.
struct Faded {
    float alpha = 1.0f;
    Lifetime lifetime;
    float GetAlpha() const { return alpha; }
    void SetAlpha(float a) { alpha = a; }
    LifetimeWatch Watch() const { return lifetime.Watch(); }
};

/// A backdrop's worth of endless fades, with the caches emptied between frames as a software
/// rasteriser on the same core leaves them: what a frame costs when every tween is a memory fetch.
void BM_TweenUpdateColdCache(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    TweenManager& manager = TweenManager::Default();
    std::vector<std::unique_ptr<Faded>> targets;
    // Spread over the heap as objects made among others are.
    std::vector<std::unique_ptr<char[]>> between;
    for (int i = 0; i < count; ++i) {
        targets.push_back(std::make_unique<Faded>());
        between.push_back(std::make_unique<char[]>(512));
        TransformTweens::Fade(*targets.back(), 0.15f, 1.2f + 0.02f * i)
            .SetLoops(-1, LoopType::YOYO)
            .SetEase(Ease::IN_OUT_SINE);
    }
    std::vector<char> flush(48 << 20);
    long sum = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (std::size_t i = 0; i < flush.size(); i += 64)
            sum += ++flush[i];
        state.ResumeTiming();
        manager.Update(1.0f / 60.0f, 1.0f / 60.0f);
    }
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(targets.data());
    state.SetItemsProcessed(state.iterations() * count);
    manager.Clear();
}
BENCHMARK(BM_TweenUpdateColdCache)->Arg(90)->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_SequenceUpdate(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<float> values(count * 2);
    TweenManager& manager = TweenManager::Default();
    for (int i = 0; i < count; ++i) {
        float* a = &values[2 * i];
        float* b = &values[2 * i + 1];
        auto tween = [](float* p, float to) {
            return Tweens::To<float>([p] { return *p; }, [p](const float& x) { *p = x; }, to, 0.5f);
        };
        Tweens::NewSequence()
            .Insert(0.0f, tween(a, 1.0f))
            .Insert(0.0f, tween(b, 1.0f))
            .Append(tween(a, 0.0f))
            .SetLoops(-1, LoopType::RESTART);
    }
    for (auto _ : state) {
        manager.Update(1.0f / 60.0f, 1.0f / 60.0f);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
    manager.Clear();
}
BENCHMARK(BM_SequenceUpdate)->Arg(100)->Arg(1000);

Routine EveryFrame(long* counter) {
    for (;;) {
        ++*counter;
        co_await NextFrame{};
    }
}

void BM_RoutineResume(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    ManualClock clock;
    Time::Reset(&clock);
    RoutineRunner runner;
    long counter = 0;
    for (int i = 0; i < count; ++i)
        runner.Start(EveryFrame(&counter));
    for (auto _ : state) {
        clock.Advance(1.0 / 60.0);
        Time::Advance();
        runner.ResumeAfterUpdate();
        runner.ResumeEndOfFrame();
    }
    benchmark::DoNotOptimize(counter);
    state.SetItemsProcessed(state.iterations() * count);
    runner.StopAll();
    Time::Reset(nullptr);
}
BENCHMARK(BM_RoutineResume)->Arg(10)->Arg(100)->Arg(1000);

} // namespace
