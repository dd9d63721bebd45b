// orbit-engine-demo: the engine's pieces at work in one window. With --screenshot it renders
// offscreen (no display needed), clicks the button once on the way, writes the PNG and exits.

#include "DemoScene.h"

#include "engine/DebugLog.h"
#include "engine/app/Engine.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    CLI::App app{"Orbit Garden engine demo"};
    std::string screenshot;
    int frames = 120;
    int width = 540;
    int height = 960;
    bool headless = false;
    std::string font;
    app.add_option("--screenshot", screenshot, "Render offscreen and write the last frame here");
    // The lower limit of 1 guarantees that the capture loop below runs at least once and so
    // requests its screenshot.
    app.add_option("--frames", frames, "Frames to render before the screenshot")
        ->check(CLI::Range(1, 100000));
    app.add_option("--width", width, "Window width")->check(CLI::Range(64, 8192));
    app.add_option("--height", height, "Window height")->check(CLI::Range(64, 8192));
    app.add_flag("--headless", headless, "No window: software drawing into memory");
    app.add_option("--font", font, "TrueType font for texts");
    // Returns from main on a bad option or --help, before the engine or a window exists.
    CLI11_PARSE(app, argc, argv);

    try {
        const bool capture = !screenshot.empty();
        // A driver already chosen in the environment is kept. The variable has to be set before
        // the engine is constructed, since the video system reads it when it starts.
        if (capture && std::getenv("SDL_VIDEODRIVER") == nullptr) {
            // Real frames with no display.
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        }
        engine::Engine::Options options;
        options.backend =
            headless ? engine::Engine::BackendKind::HEADLESS : engine::Engine::BackendKind::AUTO;
        options.window.title = "Orbit Garden engine demo";
        // The size goes into both the window and the headless options, so it holds for whichever
        // backend is used.
        options.window.width = width;
        options.window.height = height;
        options.headless.width = width;
        options.headless.height = height;
        options.headless.drawing = engine::HeadlessBackend::Drawing::MEMORY;
        options.fontPath = font;
        options.sound = !capture;
        if (capture) {
            // A capture shows the same moment whatever the machine's speed.
            options.window.fixedFrameStep = 1.0 / 60.0;
            options.window.frameCap = 0;
            options.window.hidden = true;
        }
        // The scene keeps a reference to the engine, so the engine is declared first and destroyed
        // last.
        engine::Engine engine(options);
        DemoScene demo(engine);

        if (!capture) {
            engine.Run();
            return EXIT_SUCCESS;
        }
        // Leaves 24 frames after the burst, 0.4 seconds at the fixed step, so the last frame shows
        // the particles in flight. With 120 frames the burst comes at frame 96; with 24 or fewer
        // it comes at frame 1.
        const int clickAt = std::max(1, frames - 24);
        for (int frame = 1; frame <= frames; ++frame) {
            if (frame == clickAt) {
                demo.Burst();
            }
            // The request applies to the next frame, so it has to come before the last RunFrame;
            // after it, no frame would follow to be captured.
            if (frame == frames) {
                engine.CaptureNextFrame(screenshot);
            }
            engine.RunFrame();
        }
        // Checked after the loop, because the picture is taken during the last frame. A failed
        // write gives a failing exit code for scripts to test.
        if (!engine.LastScreenshotOk()) {
            std::cerr << "orbit-engine-demo: could not write " << screenshot << "\n";
            return EXIT_FAILURE;
        }
        std::cout << "wrote " << screenshot << " (" << engine.GetBackend().Name() << ", " << frames
                  << " frames)\n";
        return EXIT_SUCCESS;
    } catch (const std::exception& e) {
        std::cerr << "orbit-engine-demo: " << e.what() << "\n";
        return EXIT_FAILURE;
    }
}
