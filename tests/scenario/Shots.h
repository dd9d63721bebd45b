#pragma once

#include "ScenarioGame.h"

#include "save/PlayerSaveState.h"

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace scenario {

/// Every frame is drawn in software for the pictures: a half-size screen, a launch after the
/// first (no wait for the save) and quick animations keep that short; the pictures look the same.
inline ScenarioGame::Options ShotOptions() {
    ScenarioGame::Options options;
    options.drawToMemory = true;
    options.width = 540;
    options.height = 960;
    options.store->SetInt(PlayerSaveState::FIRST_RUN_KEY, 1);
    options.speed = 0.25f;
    return options;
}

/// The folder ORBIT_SHOT_DIR names, made if missing; none when it is not set (the picture tests
/// then skip).
inline std::optional<std::filesystem::path> ShotDir() {
    const char* wanted = std::getenv("ORBIT_SHOT_DIR");
    if (!wanted) {
        return std::nullopt;
    }
    std::filesystem::create_directories(wanted);
    return std::filesystem::path(wanted);
}

/// Renders the next frame into `path`; false when nothing was written.
inline bool Capture(ScenarioGame& game, const std::filesystem::path& path) {
    if (!game.Engine().CaptureNextFrame(path.string())) {
        return false;
    }
    game.Frames(1);
    return game.Engine().LastScreenshotOk() && std::filesystem::exists(path);
}

} // namespace scenario
