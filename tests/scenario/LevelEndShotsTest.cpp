// Offscreen pictures of the level's ends, the tray and the boss for people to look at. Written
// to ORBIT_SHOT_DIR; skipped when it is not set.

#include "BoardSearch.h"
#include "ScenarioGame.h"
#include "scenario/Shots.h"

#include "engine/headless/HeadlessBackend.h"
#include "engine/scene/RectTransform.h"
#include "level/BossManager.h"
#include "level/LevelManager.h"
#include "presentation/BoosterContainer.h"
#include "presentation/Goal.h"
#include "presentation/GoalsContainer.h"
#include "stage/GameUI.h"
#include "ui/OrbitWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using scenario::Capture;
using scenario::ScenarioGame;
using scenario::ShotOptions;

namespace fs = std::filesystem;

// Each block starts its own game, drives it to one state and saves one picture, and that game is
// gone before the next block starts. A failed ASSERT ends the whole test, so the pictures of later
// blocks are then not written.
TEST(LevelEndShotsTest, SuccessFailureTrayDragAndBoss) {
    const char* wanted = std::getenv("ORBIT_SHOT_DIR");
    if (!wanted) {
        // GTEST_SKIP returns from the test, so wanted is never null below.
        GTEST_SKIP() << "set ORBIT_SHOT_DIR to write the pictures";
    }
    const fs::path dir(wanted);
    fs::create_directories(dir);
    {
        ScenarioGame game(ShotOptions());
        ASSERT_TRUE(game.RunUntilPlaying());
        ASSERT_TRUE(scenario::WinWithAMatch(game));
        OrbitUI::SuccessWindow* success = game.Scene().ui->windowMissionSuccess;
        ASSERT_TRUE(game.RunUntil([&] { return success->IsOpen(); }, 2000));
        game.Frames(40);
        ASSERT_TRUE(Capture(game, dir / "success-window.png"));
    }
    {
        ScenarioGame game(ShotOptions());
        ASSERT_TRUE(game.RunUntilPlaying());
        // With one move left and the goals untouched, the next match spends the last move and the
        // level is lost.
        game.Level().UpdateMovesLeft(1, false);
        ASSERT_TRUE(scenario::PlayAMatch(game));
        OrbitUI::FailedWindow* failed = game.Scene().ui->windowMissionFailed;
        ASSERT_TRUE(game.RunUntil([&] { return failed->IsOpen(); }, 2000));
        game.Frames(40);
        ASSERT_TRUE(Capture(game, dir / "failure-window.png"));
    }
    {
        ScenarioGame::Options options = ShotOptions();
        // The stock goes in before the game is built, because the tray is restored from the store
        // at start-up. Kind 1, with one in stock, is the one dragged below.
        options.store->SetInt("booster0", 2);
        options.store->SetInt("booster1", 1);
        options.store->SetInt("booster2", 0);
        ScenarioGame game(options);
        ASSERT_TRUE(game.RunUntilPlaying());
        OrbitUI::Booster* booster = game.Scene().ui->boosterContainer->Find(1);
        ASSERT_NE(booster, nullptr);
        game.PressAt(ScenarioGame::MiddleOf(booster->GetObject()));
        game.DragToPoint(game.CellOnScreen(4, 3), 6);
        game.Frames(5);
        // The finger is still down here; releasing first would drop the booster on cell (4, 3)
        // before the picture is taken.
        ASSERT_TRUE(Capture(game, dir / "tray-mid-drag.png"));
        game.Release();
    }
    {
        ScenarioGame::Options options = ShotOptions();
        // Level 4 is a boss level; the number has to be in the store before the game starts.
        options.store->SetInt("level", 4);
        ScenarioGame game(options);
        ASSERT_TRUE(game.RunUntilPlaying());
        BossManager& boss = *game.Level().bossManager;
        ASSERT_TRUE(game.RunUntil([&] { return !boss.cagesDictionary.empty(); }, 2000));
        ASSERT_TRUE(game.RunUntilIdle());
        game.Frames(30);
        ASSERT_TRUE(Capture(game, dir / "boss-caged-animal.png"));
    }
}
