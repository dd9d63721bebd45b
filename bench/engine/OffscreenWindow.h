#pragma once

#include "engine/app/Engine.h"

#include <cstdlib>

namespace benchengine {

/// Engine options for a hidden SDL window on the offscreen video driver (unless the caller chose
/// a driver), silent, with no vsync and no frame cap and a fixed 60 Hz step, so that frame
/// benchmarks time rendering rather than waiting.
inline engine::Engine::Options OffscreenWindowOptions(int width, int height) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::Engine::Options options;
    options.backend = engine::Engine::BackendKind::SDL;
    options.window.width = width;
    options.window.height = height;
    options.window.hidden = true;
    options.window.vsync = false;
    options.window.frameCap = 0;
    options.window.fixedFrameStep = 1.0 / 60.0;
    options.sound = false;
    return options;
}

} // namespace benchengine
