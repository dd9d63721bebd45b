// Peak memory of a long offscreen window run: a busy 1080 x 1920 scene drawn for 3000 frames
// as fast as the machine allows (the way captures run), with the peak resident size read after
// 300 and after 3000 frames. The second run lets the GL driver go unpaced, for comparison.

#include "engine/BenchLabels.h"
#include "engine/app/Engine.h"
#include "engine/render/Painter.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/CanvasScaler.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

using namespace engine;

namespace {

/// Peak resident set size of this process in MB (VmHWM), or -1 where /proc cannot tell.
double PeakRssMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::atof(line.c_str() + 6) / 1024.0;
        }
    }
    return -1;
}

/// Starts the peak over from the current size, so each run measures only itself.
void ResetPeakRss() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

void BuildScene(Engine& engine) {
    SpriteAtlas atlas("memory-bench");
    for (int i = 0; i < 6; ++i) {
        Bitmap gem(128, 128);
        Painter(gem).FillRoundedRect(8, 8, 112, 112, 24,
                                     Paint::Solid(Color(0.2f * i, 0.5f, 1 - 0.15f * i)));
        atlas.Add("memory-gem" + std::to_string(i), std::move(gem), 0.5f, 0.5f, 128 / 1.3f);
    }
    atlas.Build();
    atlas.RegisterAll(SpriteRegistry::Main());

    Scene& scene = engine.GetScene();
    SceneObject* cameraObject = scene.CreateObject("camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->GetTransform().SetPosition({0, 0, -10});
    cameraObject->AddComponent<Camera>()->SetOrthographicSize(9.6f);
    for (int row = 0; row < 7; ++row) {
        for (int col = 0; col < 7; ++col) {
            SceneObject* gem = scene.CreateObject("gem");
            gem->GetTransform().SetPosition({-4.5f + col * 1.5f, -4.5f + row * 1.5f, 0});
            gem->AddComponent<SpriteRenderer>()->SetSprite("memory-gem" +
                                                           std::to_string((row + col) % 6));
            TransformTweens::MoveLocalY(gem->GetTransform(), -4.0f + row * 1.5f, 0.6f)
                .SetLoops(-1, LoopType::YOYO);
        }
    }
    benchscene::AddLabelColumn(scene, 20);
}

/// Argument: 1 as the engine runs (waiting for the driver now and then), 0 never waiting.
void BM_OffscreenPeakRss(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ResetPeakRss();
    Engine::Options options;
    options.backend = Engine::BackendKind::SDL;
    options.window.width = 1080;
    options.window.height = 1920;
    options.window.hidden = true;
    options.window.frameCap = 0;
    options.window.fixedFrameStep = 1.0 / 60.0;
    options.sound = false;
    Engine engine(options);
    auto* backend = dynamic_cast<SdlBackend*>(&engine.GetBackend());
    if (backend == nullptr) {
        state.SkipWithError("no offscreen video driver");
        return;
    }
    if (state.range(0) == 0) {
        backend->Native().SetDriverSyncInterval(0);
    }
    BuildScene(engine);
    double after300 = 0;
    for (auto _ : state) {
        engine.RunFrames(300);
        after300 = PeakRssMb();
        engine.RunFrames(2700);
    }
    state.counters["peak_rss_300_MB"] = after300;
    state.counters["peak_rss_3000_MB"] = PeakRssMb();
    state.counters["driver_waits"] = static_cast<double>(backend->Native().DriverSyncs());
}
BENCHMARK(BM_OffscreenPeakRss)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
