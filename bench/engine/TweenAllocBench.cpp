// Heap allocations and time of a move's worth of tweens, once their pools are warm: a sequence of
// curved paths (way points from the list pool) with callbacks, a shake with a settle callback,
// and a routine waiting for the sequence, all played to the end.

#include "model/AllocationCounter.h"

#include "engine/Lifetime.h"
#include "engine/ListPool.h"
#include "engine/Math.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/tween/Tweens.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace engine;

namespace {

constexpr int PIECES = 49;
constexpr float FRAME = 1.0f / 60.0f;

// Counts one finished sequence. The tween is taken by value so that the suspended coroutine keeps
// its own handle; the counter must outlive the routine.
Routine WaitOn(Tween tween, int* finished) {
    co_await tween.WaitForCompletion();
    ++*finished;
}

// Holds everything the tweens of one burst write to, and is reused from burst to burst so that its
// own set-up is not counted.
struct Burst {
    // One slot per piece and a last one for the shake. The tweens keep raw pointers into this
    // vector, so it must not be resized while they run.
    std::vector<Vector3> values = std::vector<Vector3>(PIECES + 1);
    Lifetime life;
    std::shared_ptr<int> calls = std::make_shared<int>(0);
    int finished = 0;

    void Play() {
        const LifetimeWatch watch = life.Watch();
        Sequence sequence = Tweens::NewSequence();
        for (int i = 0; i < PIECES; ++i) {
            Vector3* v = &values[i];
            std::vector<Vector3> wayPoints = ListPool<Vector3>::Take();
            wayPoints.push_back({1, 2, 0});
            wayPoints.push_back({static_cast<float>(i), 0, 0});
            sequence.Insert(
                0, Tweens::Path<Vector3>([v] { return *v; }, [v](const Vector3& x) { *v = x; },
                                         std::move(wayPoints), 0.4f, PathType::CATMULL_ROM, 10));
        }
        // A plain pointer is enough for callbacks that run while this Burst exists, as its member
        // owns the counter.
        int* calls = this->calls.get();
        sequence.AppendCallback([calls, watch] { *calls += watch.Alive() ? 1 : 0; })
            .OnComplete([calls, watch, shared = this->calls] { ++*shared; });
        Vector3* shaken = &values[PIECES];
        Tweens::Shake<Vector3>([shaken] { return *shaken; },
                               [shaken](const Vector3& x) { *shaken = x; }, 0.3f, {1, 1, 0})
            .OnComplete([calls, watch] { ++*calls; });
        RoutineRunner::Default().Start(WaitOn(sequence, &finished));
        // 40 frames of 1/60 s come to about 0.67 s, longer than the 0.4 s paths and the 0.3 s
        // shake, so a burst ends within its own call.
        for (int frame = 0; frame < 40; ++frame) {
            TweenManager::Default().Update(FRAME, FRAME);
            RoutineRunner::Default().ResumeAfterUpdate();
        }
    }
};

void BM_TweenBurstAllocations(benchmark::State& state) {
    Burst burst;
    // Fills the pools before counting starts.
    for (int i = 0; i < 3; ++i)
        burst.Play();
    uint64_t allocations = 0;
    for (auto _ : state) {
        benchalloc::Start();
        burst.Play();
        allocations += benchalloc::Stop();
    }
    // Each burst raises finished once, the three warm-up bursts included: 1000 iterations must
    // give 1003.
    if (burst.finished != static_cast<int>(state.iterations()) + 3)
        state.SkipWithError("a burst did not play to the end");
    state.counters["allocs/burst"] =
        benchmark::Counter(static_cast<double>(allocations) / state.iterations());
    // The default manager and runner are shared, so they are emptied while the burst their tweens
    // point into still exists.
    TweenManager::Default().Clear();
    RoutineRunner::Default().StopAll();
}
BENCHMARK(BM_TweenBurstAllocations);

} // namespace
