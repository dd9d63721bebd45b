// Frame cost of a busy scene through the whole engine, against a bare loop that draws the same
// quads straight to SDL; the cost of unchanged labels; and the CPU an idle window takes.

#include "engine/BareQuadPass.h"
#include "engine/BenchLabels.h"
#include "engine/OffscreenWindow.h"
#include "engine/app/Engine.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Painter.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/TextCache.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/CanvasScaler.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <sys/resource.h>
#include <vector>

using namespace engine;

namespace {

constexpr int WIDTH = 1080;
constexpr int HEIGHT = 1920;

std::unique_ptr<Engine> MakeEngine(int width, int height) {
    return std::make_unique<Engine>(benchengine::OffscreenWindowOptions(width, height));
}

// Paints six gem sprites and a soft round spark, packs them into one atlas and registers them by
// name. BuildScene calls it first because its sprite renderers and particle effect refer to these
// sprites by name alone.
void PaintSprites() {
    SpriteAtlas atlas("bench");
    for (int i = 0; i < 6; ++i) {
        Bitmap gem(128, 128);
        Painter p(gem);
        // The colour shifts with the index so that the six gems differ: gem 0 is (0, 0.5, 1) and
        // gem 5 is (1, 0.5, 0.25).
        p.FillRoundedRect(8, 8, 112, 112, 24, Paint::Solid(Color(0.2f * i, 0.5f, 1 - 0.15f * i)));
        p.FillCircle(44, 40, 16, Paint::Solid(Color::White().WithAlpha(0.7f)));
        // The bitmap is moved into the atlas, so all painting on it has to be done before this
        // call.
        atlas.Add("bench-gem" + std::to_string(i), std::move(gem), 0.5f, 0.5f, 128 / 1.3f);
    }
    Bitmap spark(32, 32);
    Painter(spark).FillCircle(
        16, 16, 15, Paint::Radial(16, 16, 15, Color::White(), Color::White().WithAlpha(0)));
    atlas.Add("bench-spark", std::move(spark));
    atlas.Build();
    // The atlas is local to this function; after the return the sprites are reached through the
    // main registry.
    atlas.RegisterAll(SpriteRegistry::Main());
}

/// 49 sprites in a 7 x 7 board, 30 of them moving; 20 labels on an overlay canvas; a particle
/// effect holding 300 particles. With `animate` false nothing moves (the idle scene).
void BuildScene(Engine& engine, bool animate) {
    PaintSprites();
    Scene& scene = engine.GetScene();
    SceneObject* cameraObject = scene.CreateObject("camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->GetTransform().SetPosition({0, 0, -10});
    cameraObject->AddComponent<Camera>()->SetOrthographicSize(9.6f);

    int moving = 0;
    for (int row = 0; row < 7; ++row) {
        for (int col = 0; col < 7; ++col) {
            SceneObject* gem = scene.CreateObject("gem");
            // Spacing of 1.5 centres the board on the origin: columns and rows 0 to 6 run from
            // -4.5 to 4.5.
            gem->GetTransform().SetPosition({-4.5f + col * 1.5f, -4.5f + row * 1.5f, 0});
            gem->AddComponent<SpriteRenderer>()->SetSprite("bench-gem" +
                                                           std::to_string((row + col) % 6));
            // Gems are counted row by row, so the 30 moving ones are rows 0 to 3 (28 gems) and the
            // first two of row 4.
            if (animate && moving < 30) {
                ++moving;
                // The target is 0.5 above the gem's start, for example -1.5 to -1.0 in row 2.
                // Endless back-and-forth loops keep the load the same however many frames the
                // benchmark runs.
                TransformTweens::MoveLocalY(gem->GetTransform(), -4.0f + row * 1.5f, 0.6f)
                    .SetLoops(-1, LoopType::YOYO);
            }
        }
    }

    // The idle scene gets no particle object at all, rather than one that stands still.
    if (animate) {
        ParticleEffect effect;
        effect.spriteName = "bench-spark";
        // The burst equals the maximum, so one burst fills the effect, and the huge lifetime keeps
        // the particle count steady while frames are timed.
        effect.burstCount = 300;
        effect.maxParticles = 300;
        effect.duration = 1e6f;
        effect.lifetimeMin = effect.lifetimeMax = 1e6f; // they stay for the whole run
        effect.speedMin = 0.01f;
        effect.speedMax = 0.3f;
        effect.spawnRadius = 5.0f;
        effect.startSizeMin = 0.2f;
        effect.startSizeMax = 0.4f;
        effect.endSizeScale = 1.0f;
        effect.endColor = Color::White();
        SceneObject* fx = scene.CreateObject("particles");
        auto* system = fx->AddComponent<ParticleSystem>(effect);
        system->SetSortingOrder(1);
        system->Play();
    }

    benchscene::AddLabelColumn(scene, 20);
}

/// The offscreen engine with the scene built and drawn a few times; null, with the benchmark
/// skipped, when there is no offscreen video driver.
std::unique_ptr<Engine> StartedEngine(benchmark::State& state) {
    auto engine = MakeEngine(WIDTH, HEIGHT);
    if (engine->Headless() != nullptr) {
        state.SkipWithError("no offscreen video driver");
        return nullptr;
    }
    BuildScene(*engine, true);
    // These frames keep first-frame work out of the timing and give LastDrawList the content that
    // the bare loop is built from.
    engine->RunFrames(3);
    return engine;
}

void BM_FrameEngine(benchmark::State& state) {
    auto engine = StartedEngine(state);
    if (!engine) {
        return;
    }
    for (auto _ : state) {
        engine->RunFrame();
    }
    // Read after the loop, so the counters describe the scene as last drawn and cost the timed
    // frames nothing.
    const RenderStats stats = engine->GetRenderer().Stats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["quads"] = engine->LastDrawList().QuadCount();
    state.counters["tweens"] = static_cast<double>(TweenManager::Default().Count());
}
BENCHMARK(BM_FrameEngine)->Unit(benchmark::kMicrosecond);

void BM_FrameBareLoop(benchmark::State& state) {
    // Declared outside the block so that it outlives the engine. The engine draws the scene once
    // more through StartedEngine, hands over its draw list and is destroyed before timing starts,
    // leaving only the bare pass to be measured.
    std::unique_ptr<benchbare::BareQuadPass> bare;
    {
        auto engine = StartedEngine(state);
        if (!engine) {
            return;
        }
        bare = std::make_unique<benchbare::BareQuadPass>(engine->LastDrawList());
    }
    for (auto _ : state) {
        bare->Frame();
    }
    state.counters["draw_calls"] = bare->DrawCalls();
}
BENCHMARK(BM_FrameBareLoop)->Unit(benchmark::kMicrosecond);

/// Drawing 20 unchanged labels: after the first frame nothing may be rasterised again.
void BM_TextUnchangedLabels(benchmark::State& state) {
    auto renderer = SdlRenderer::InMemory(WIDTH, HEIGHT);
    if (!renderer) {
        state.SkipWithError("no memory renderer");
        return;
    }
    TextCache& cache = *renderer->Text();
    DrawList list;
    // Records one frame of labels into the draw list. The strings, sizes and boxes are the same on
    // every call, which is what lets the cache reuse its text. The list is only built here, not
    // presented, so the benchmark times text lookup and quad building.
    auto frame = [&] {
        list.Begin(WIDTH, HEIGHT);
        list.SetTextCache(&cache);
        for (int i = 0; i < 20; ++i) {
            TextRun run;
            run.text = "label number " + std::to_string(i);
            run.fontSize = 44;
            run.boxWidth = 900;
            run.boxHeight = 70;
            // Labels go from y 1820 for the first down to 300 for the twentieth, all within the
            // 1920 height. The corners span 900 by 70, matching the run's box.
            const float y = HEIGHT - 100.0f - i * 80.0f;
            run.corners = {DrawPoint{90, y}, DrawPoint{90, y + 70}, DrawPoint{990, y + 70},
                           DrawPoint{990, y}};
            list.PushText(run);
        }
        cache.EndFrame();
    };
    // The untimed first frame does the rasterising; the count taken after it is the baseline for
    // the check below.
    frame();
    const uint64_t first = cache.Rasterizations();
    for (auto _ : state) {
        frame();
        benchmark::DoNotOptimize(list.Vertices().data());
    }
    state.counters["rasterised_first_frame"] = static_cast<double>(first);
    state.counters["rasterised_after"] = static_cast<double>(cache.Rasterizations() - first);
    // Makes this a test as well as a timing: a single new rasterisation after the first frame
    // reports the benchmark as an error.
    if (cache.Rasterizations() != first) {
        state.SkipWithError("unchanged labels were rasterised again");
    }
}
BENCHMARK(BM_TextUnchangedLabels)->Unit(benchmark::kMicrosecond);

// User plus system time used so far by the whole process, all threads included, so a difference of
// two readings can exceed the wall time between them.
double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec * 1e-6 + usage.ru_stime.tv_sec +
           usage.ru_stime.tv_usec * 1e-6;
}

/// An idle window (the default 540 x 960, real clock, vsync and frame cap as the game runs it)
/// for ORBIT_IDLE_SECONDS (10 by default): the share of one core the process used.
void BM_IdleWindowCpu(benchmark::State& state) {
    const char* env = std::getenv("ORBIT_IDLE_SECONDS");
    const double seconds = env != nullptr ? std::atof(env) : 10.0;
    // The final 0 keeps a driver already set in the environment. This has to come before the
    // engine is constructed, since that is when the window is set up.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Engine::Options options;
    options.backend = Engine::BackendKind::SDL;
    options.window.hidden = true;
    options.sound = false;
    Engine engine(options);
    if (engine.Headless() != nullptr) {
        state.SkipWithError("no offscreen video driver");
        return;
    }
    BuildScene(engine, false);
    double share = 0;
    long frames = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = CpuSeconds();
        const long framesStart = engine.FramesRun();
        double wall = 0;
        // The time is checked between frames, so the last frame can run past the requested span.
        // The share is therefore divided by the measured wall time: 0.5 CPU seconds over 10
        // seconds gives 0.05, reported as 5 percent.
        while (wall < seconds) {
            engine.RunFrame();
            // Keeps the pause between frames inside the measured span; without it the loop would
            // not behave like an idle window.
            engine.GetBackend().WaitForNextFrame();
            wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        share = (CpuSeconds() - cpuStart) / wall;
        frames = engine.FramesRun() - framesStart;
        // Required by UseManualTime below: the library takes this value as the iteration's time.
        state.SetIterationTime(wall);
    }
    state.counters["cpu_percent_of_core"] = share * 100.0;
    state.counters["frames_per_second"] = frames / seconds;
}
// One iteration already covers the whole span, so the count is fixed at 1 and a short
// ORBIT_IDLE_SECONDS does not make the library repeat it.
BENCHMARK(BM_IdleWindowCpu)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
