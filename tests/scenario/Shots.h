#pragma once

#include "BoardSearch.h"
#include "ScenarioGame.h"

#include "level/LevelManager.h"
#include "presentation/Goal.h"
#include "presentation/GoalsContainer.h"
#include "stage/GameUI.h"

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

/// Swipes the first matching pair the board offers; false when there is none.
inline bool PlayAMatch(ScenarioGame& game) {
    const auto swipe = FindMatchingSwipe(ModelTypes(game));
    if (!swipe) {
        return false;
    }
    game.Swipe(swipe->from.column, swipe->from.row, swipe->to.column, swipe->to.row);
    return true;
}

/// Leaves one piece of the first goal and none of the others, then plays a match: the level is
/// won by it.
inline bool WinWithAMatch(ScenarioGame& game) {
    const std::vector<OrbitUI::Goal*>& goals = game.Scene().ui->goalsContainer->goals;
    for (size_t i = 0; i < goals.size(); ++i) {
        const int left = i == 0 ? 1 : 0;
        game.Level().UpdateGoalBackendTarget(goals[i]->id, left, false);
        game.Level().UpdateGoal(goals[i]->id, left, false);
    }
    return PlayAMatch(game);
}

} // namespace scenario
