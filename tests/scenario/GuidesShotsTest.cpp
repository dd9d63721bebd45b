// Offscreen pictures of the guides for people to look at: a line of the first level's cut
// scene, the swap tutorial's first step and a booster tutorial's step, each with its grey, holes,
// finger and text. Written to ORBIT_SHOT_DIR when it is set, otherwise to a temporary folder
// that is removed afterwards.

#include "ScenarioGame.h"
#include "scenario/Shots.h"

#include "level/LevelManager.h"
#include "shell/OrbitAPI.h"
#include "tutorial/CutSceneManager.h"
#include "tutorial/TutorialSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

using scenario::Capture;
using scenario::ScenarioGame;

namespace {

namespace fs = std::filesystem;

bool Waits(const ScenarioGame& game, TutorialPrompt::Kind kind) {
    return game.Api().levelManager && game.Level().tutorialSystem->Prompt().kind == kind;
}

bool CutSceneWaits(const ScenarioGame& game) {
    return game.Api().levelManager && game.Level().cutSceneManager->IsWaitingForClick();
}

} // namespace

TEST(GuidesShotsTest, CutSceneLineSwapStepAndBoosterStep) {
    const char* wanted = std::getenv("ORBIT_SHOT_DIR");
    const fs::path dir =
        wanted ? fs::path(wanted)
               : fs::temp_directory_path() / ("orbit-guide-shots-" + std::to_string(::getpid()));
    fs::create_directories(dir);

    ScenarioGame::Options options = scenario::ShotOptions();
    options.guides = true;
    ScenarioGame game(options);
    ASSERT_TRUE(game.RunUntil([&] { return CutSceneWaits(game); }, 3000));
    ASSERT_TRUE(Capture(game, dir / "cut-scene.png"));
    while (!Waits(game, TutorialPrompt::Kind::SWIPE)) {
        ASSERT_TRUE(game.RunUntil(
            [&] { return CutSceneWaits(game) || Waits(game, TutorialPrompt::Kind::SWIPE); }, 3000));
        if (CutSceneWaits(game)) {
            game.PressAt({20, 20});
            game.Release();
        }
    }
    // The finger is half-way along its move.
    game.Frames(20);
    ASSERT_TRUE(Capture(game, dir / "swap-tutorial.png"));
    game.Swipe(6, 4, 5, 4);
    ASSERT_TRUE(game.RunUntil([&] { return Waits(game, TutorialPrompt::Kind::TAP); }, 3000));
    ASSERT_TRUE(Capture(game, dir / "swap-tutorial-tap.png"));
    game.PressAt({20, 20});
    game.Release();
    ASSERT_TRUE(game.RunUntilPlaying());

    game.Level().UpdateBooster(1, 1, true);
    ASSERT_TRUE(game.RunUntil([&] { return Waits(game, TutorialPrompt::Kind::DRAG_DROP); }, 3000));
    game.Frames(20);
    ASSERT_TRUE(Capture(game, dir / "booster-tutorial.png"));
    if (!wanted) {
        fs::remove_all(dir);
    }
}
