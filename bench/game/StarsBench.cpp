// The backdrop's 90 twinkling stars for one frame, with the caches emptied between frames as a
// software rasteriser on the same core leaves them: a tween per star against the sky's one
// array, on images spread over the heap as the scene's are, the ambient clock keeping pace.
// Timed on the thread's processor clock; cachegrind counts the lines fetched:
//   valgrind --tool=cachegrind --cache-sim=yes --LL=8388608,16,64 build/bench/orbit-bench
//     --benchmark_filter=BM_BackdropStarsColdCache/twinkled:1
#include "content/StarTwinkle.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Ambient.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <vector>

using namespace engine;

namespace {

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

/// Arg 0: a tween per star; arg 1: the sky's twinkle.
void BM_BackdropStarsColdCache(benchmark::State& state) {
    const bool twinkled = state.range(0) == 1;
    Scene scene;
    SceneObject* root = scene.CreateRectObject("Backdrop");
    auto* twinkle = twinkled ? root->AddComponent<content::StarTwinkle>() : nullptr;
    std::vector<std::unique_ptr<char[]>> between;
    for (int i = 0; i < 90; ++i) {
        Image* star = scene.CreateRectObject("Star", root)->AddComponent<Image>();
        star->SetAlpha(0.35f + 0.006f * i);
        between.push_back(std::make_unique<char[]>(512));
        const float seconds = 1.2f + 0.02f * i;
        if (twinkle) {
            twinkle->Add(*star, seconds, 0.0f);
        } else {
            TransformTweens::Fade(*star, 0.15f, seconds)
                .SetLoops(-1, LoopType::YOYO)
                .SetAmbient()
                .SetEase(Ease::IN_OUT_SINE);
        }
    }
    Ambient::Reset();
    // Once started, the images need no pass: the scene drops them when it next collects its list.
    scene.Update();
    scene.PassListChanged();
    TweenManager& manager = TweenManager::Default();
    std::vector<char> flush(48 << 20);
    long sum = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < flush.size(); i += 64) {
            sum += ++flush[i];
        }
        // The player is about: the stars move every frame.
        Ambient::Advance(1.0f / 60.0f, true);
        const double start = ThreadCpuSeconds();
        scene.Update();
        manager.Update(1.0f / 60.0f, 1.0f / 60.0f);
        state.SetIterationTime(ThreadCpuSeconds() - start);
    }
    benchmark::DoNotOptimize(sum);
    state.counters["tweens"] = static_cast<double>(manager.Count());
    manager.Clear();
}
BENCHMARK(BM_BackdropStarsColdCache)
    ->ArgName("twinkled")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(300);

} // namespace
