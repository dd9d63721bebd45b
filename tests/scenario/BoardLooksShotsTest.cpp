// Offscreen picture series of the board and the HUD in motion, for people to look at: pieces
// dropping in, the goals row growing in at a level start, the boss level, and the success
// window's confetti. Written to ORBIT_SHOT_DIR; skipped when it is not set.

#include "BoardSearch.h"
#include "ScenarioGame.h"
#include "scenario/Shots.h"

#include "engine/ui/Button.h"
#include "level/BossManager.h"
#include "level/LevelManager.h"
#include "presentation/Goal.h"
#include "presentation/GoalsContainer.h"
#include "progress/PlayerProgressManager.h"
#include "shell/OrbitAPI.h"
#include "stage/GameUI.h"
#include "ui/OrbitWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using scenario::Capture;
using scenario::ScenarioGame;
using scenario::ShotOptions;

namespace {

namespace fs = std::filesystem;

/// `count` pictures `name-00.png`, ... taken `step` frames apart.
void Series(ScenarioGame& game, const fs::path& dir, const std::string& name, int count, int step) {
    for (int i = 0; i < count; ++i) {
        const std::string index = (i < 10 ? "0" : "") + std::to_string(i);
        ASSERT_TRUE(Capture(game, dir / (name + "-" + index + ".png")));
        game.Frames(step - 1);
    }
}

} // namespace

TEST(BoardLooksShotsTest, DropsGoalsRowBossAndConfetti) {
    const std::optional<fs::path> dir = scenario::ShotDir();
    if (!dir) {
        GTEST_SKIP() << "set ORBIT_SHOT_DIR to write the pictures";
    }
    {
        // At the game's own speed, so the drops are caught on their way in.
        ScenarioGame::Options options = ShotOptions();
        options.speed.reset();
        ScenarioGame game(options);
        ASSERT_TRUE(
            game.RunUntil([&] { return game.Scene().ui->goalsContainer->goals.size() > 0; }, 3000));
        Series(game, *dir, "goals-grow", 8, 3);
        ASSERT_TRUE(game.RunUntilPlaying());
        const int score = game.Level().GetScore();
        ASSERT_TRUE(scenario::PlayAMatch(game));
        ASSERT_TRUE(game.RunUntil([&] { return game.Level().GetScore() != score; }, 600));
        Series(game, *dir, "drop", 12, 2);
        ASSERT_TRUE(game.RunUntilIdle());
        PlayerProgressEffects& effects = *game.Level().playerProgressManager->ppEffects;
        game.Api().StartRoutine(effects.ShowRatingPopup(150));
        Series(game, *dir, "rating", 8, 3);
    }
    {
        ScenarioGame::Options options = ShotOptions();
        options.store->SetInt("level", 4);
        ScenarioGame game(options);
        ASSERT_TRUE(game.RunUntilPlaying());
        ASSERT_TRUE(Capture(game, *dir / "boss-level.png"));
        const int score = game.Level().GetScore();
        ASSERT_TRUE(scenario::PlayAMatch(game));
        ASSERT_TRUE(game.RunUntil([&] { return game.Level().GetScore() != score; }, 600));
        Series(game, *dir, "boss-move", 6, 4);
    }
    {
        ScenarioGame game(ShotOptions());
        ASSERT_TRUE(game.RunUntilPlaying());
        ASSERT_TRUE(scenario::WinWithAMatch(game));
        OrbitUI::SuccessWindow* success = game.Scene().ui->windowMissionSuccess;
        ASSERT_TRUE(game.RunUntil([&] { return success->IsOpen(); }, 2000));
        Series(game, *dir, "success", 12, 12);
        // The next level comes in with a shuffle that swirls the pieces about the board.
        game.Tap(success->button->GetObject());
        ASSERT_TRUE(game.RunUntil([&] { return !success->IsOpen(); }, 600));
        Series(game, *dir, "next-level", 16, 4);
    }
}
