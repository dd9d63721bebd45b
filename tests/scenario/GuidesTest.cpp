// A new player's first launch: the cut scene, the swap tutorial it hands over to, the booster
// and boss tutorials, all played with the finger on the real game.

#include "ScenarioGame.h"
#include "Shots.h"

#include "board/BoardManager.h"
#include "board/BoardManagerStateBasic.h"
#include "debug/DebugSettingsManager.h"
#include "engine/Screen.h"
#include "engine/render/Bitmap.h"
#include "engine/render/GreyOverlay.h"
#include "engine/render/Renderer.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "level/BossManager.h"
#include "level/LevelManager.h"
#include "presentation/Board.h"
#include "presentation/BoosterContainer.h"
#include "presentation/Piece.h"
#include "presentation/VisualBoardManager.h"
#include "save/TutorialSaveState.h"
#include "shell/OrbitAPI.h"
#include "stage/GameUI.h"
#include "tutorial/CutScene.h"
#include "tutorial/CutSceneManager.h"
#include "tutorial/OrbitBoardTutorial.h"
#include "tutorial/TutorialSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using scenario::ScenarioGame;

namespace {

ScenarioGame::Options FirstLaunch() {
    ScenarioGame::Options options;
    options.guides = true;
    options.speed = 0.25f;
    return options;
}

/// What the tutorial waits for; nothing before the start-up has made the level.
const TutorialPrompt& Prompt(const ScenarioGame& game) {
    static const TutorialPrompt NOTHING;
    return game.Api().levelManager ? game.Level().tutorialSystem->Prompt() : NOTHING;
}

bool CutSceneWaits(const ScenarioGame& game) {
    return game.Api().levelManager && game.Level().cutSceneManager->IsWaitingForClick();
}

std::string CutSceneLine(const ScenarioGame& game) {
    return game.Scene().ui->cutScenes.front()->cutSceneAssets->textLabel->GetText();
}

void TapAt(ScenarioGame& game, engine::Vector2 at) {
    game.PressAt(at);
    game.Release();
}

/// Every piece of the board takes a press again and nothing greys the screen.
void ExpectBoardFree(const ScenarioGame& game) {
    std::string why;
    EXPECT_TRUE(game.ViewMatchesModel(&why)) << why;
    const OrbitUI::OrbitBoardTutorial* overlay = game.Scene().ui->tutorial;
    EXPECT_FALSE(overlay->GetObject().ActiveSelf());
    EXPECT_FALSE(overlay->greyOutImageBG->GetObject().ActiveInHierarchy());
    for (int row = 0; row < 7; ++row) {
        for (int column = 0; column < 7; ++column) {
            ASSERT_TRUE(game.PieceAt(column, row)->isSwapable) << column << "," << row;
        }
    }
}

/// A device that has seen the first launch's cut scene, with guides on, starting on `level`.
ScenarioGame::Options GuidedFrom(int level) {
    ScenarioGame::Options options;
    options.guides = true;
    options.speed = 0.25f;
    options.store->SetString("cutscene0", "y");
    options.store->SetInt("level", level);
    return options;
}

} // namespace

TEST(GuidesTest, FirstLaunchTellsTheStoryThenTeachesTheSwipeAndTapAndSecondLaunchShowsNeither) {
    ScenarioGame::Options options = FirstLaunch();
    {
        ScenarioGame game(options);
        // The keeper's three lines, each tapped away.
        std::vector<std::string> lines;
        for (int line = 0; line < 3; ++line) {
            ASSERT_TRUE(game.RunUntil([&] { return CutSceneWaits(game); }, 3000)) << line;
            EXPECT_FALSE(game.Api().IsMainLoopRunning());
            lines.push_back(CutSceneLine(game));
            TapAt(game, {100, 100});
        }
        EXPECT_EQ(lines.size(), 3u);
        EXPECT_NE(lines[0], lines[1]);
        EXPECT_NE(lines[1], lines[2]);

        // The hand-over: the tutorial's board, and a swipe shown from (6, 4) to (5, 4).
        ASSERT_TRUE(
            game.RunUntil([&] { return Prompt(game).kind == TutorialPrompt::Kind::SWIPE; }, 3000));
        EXPECT_FALSE(game.Scene().ui->cutScenes.front()->cutSceneAssets->GetObject().ActiveSelf());
        const OrbitUI::OrbitBoardTutorial* overlay = game.Scene().ui->tutorial;
        EXPECT_TRUE(overlay->GetObject().ActiveSelf());
        EXPECT_EQ(overlay->greyOutImageBG->ActiveHoles().size(), 2u);
        EXPECT_FALSE(overlay->text->GetText().empty());
        EXPECT_EQ(Prompt(game).from, game.PieceAt(6, 4)->GetRectTransform());
        EXPECT_EQ(Prompt(game).to, game.PieceAt(5, 4)->GetRectTransform());
        EXPECT_EQ(game.Board().Mesh().Board().At(4, 5).type, 1u) << "layout A";
        // Only the tutorial reacts: no piece takes a press of its own.
        EXPECT_FALSE(game.PieceAt(6, 4)->isSwapable);
        const int moves = game.Level().GetMovesLeft();

        // A swipe the wrong way, and one from another piece, are ignored.
        game.Swipe(6, 4, 6, 5);
        game.Swipe(4, 4, 3, 4);
        game.Frames(10);
        EXPECT_EQ(Prompt(game).kind, TutorialPrompt::Kind::SWIPE);
        EXPECT_EQ(game.Level().GetMovesLeft(), moves);

        // The right one: the tutorial makes the move, plays it, then asks for a tap.
        game.Swipe(6, 4, 5, 4);
        ASSERT_TRUE(
            game.RunUntil([&] { return Prompt(game).kind == TutorialPrompt::Kind::TAP; }, 3000));
        EXPECT_EQ(game.Level().GetMovesLeft(), moves - 1);
        EXPECT_TRUE(overlay->tapScreenGuideImage->GetObject().ActiveSelf());
        TapAt(game, {200, 300});

        ASSERT_TRUE(game.RunUntilPlaying());
        ExpectBoardFree(game);
        EXPECT_FALSE(game.Level().tutorialSystem->IsTutorialRunning());
        EXPECT_EQ(options.store->GetString("cutscene0"), "y");
    }
    // A second launch: straight to the board.
    {
        ScenarioGame game(options);
        ASSERT_TRUE(game.RunUntilPlaying());
        EXPECT_FALSE(CutSceneWaits(game));
        EXPECT_EQ(Prompt(game).kind, TutorialPrompt::Kind::NONE);
        ExpectBoardFree(game);
    }
}

TEST(GuidesTest, FirstBoosterOfEachKindStartsItsTutorialOnceWithItsText) {
    // Goals long enough that three boosters do not end the level.
    ScenarioGame game(GuidedFrom(9));
    ASSERT_TRUE(game.RunUntilPlaying());
    const OrbitUI::OrbitBoardTutorial* overlay = game.Scene().ui->tutorial;
    const std::string texts[3] = {"Cruiser", "Launcher", "Telescope"};
    for (int kind = 0; kind < 3; ++kind) {
        game.Level().UpdateBooster(kind, 1, true);
        ASSERT_TRUE(game.RunUntil(
            [&] { return Prompt(game).kind == TutorialPrompt::Kind::DRAG_DROP; }, 3000))
            << kind;
        EXPECT_NE(overlay->text->GetText().find(texts[kind]), std::string::npos) << kind;
        EXPECT_EQ(overlay->greyOutImageBG->ActiveHoles().size(), 2u);
        // Only the shown booster can be picked up, and no piece takes a press.
        for (const OrbitUI::Booster* booster : game.Scene().ui->boosterContainer->boosters) {
            EXPECT_EQ(booster->isBoosterActive, booster->typeID == kind) << kind;
        }
        EXPECT_FALSE(game.PieceAt(3, 3)->isSwapable);
        const int count = game.Scene().ui->boosterContainer->Find(kind)->count;
        game.PressAt(ScenarioGame::MiddleOf(Prompt(game).from->GetObject()));
        game.DragToPoint(game.CellOnScreen(2, 2), 8);
        game.Release();
        ASSERT_TRUE(game.RunUntilPlaying()) << kind;
        EXPECT_EQ(game.Scene().ui->boosterContainer->Find(kind)->count, count - 1) << kind;
        EXPECT_TRUE(
            TutorialSaveState().IsTutorialCompleted(TutorialSaveState::BoosterTutorialName(kind)));
        ExpectBoardFree(game);
    }
    // More of a kind already shown starts nothing.
    game.Level().UpdateBooster(0, 1, true);
    game.Frames(120);
    EXPECT_FALSE(game.Level().tutorialSystem->IsTutorialRunning());
    EXPECT_EQ(Prompt(game).kind, TutorialPrompt::Kind::NONE);
}

TEST(GuidesTest, FirstBossLevelTeachesBreakingTheCageAndBringingTheAnimalDown) {
    ScenarioGame game(GuidedFrom(4));
    // The boss throws its cage once the level's board has played in, and the tutorial starts
    // on its own board.
    const auto typeAt = [&game](int column, int row) {
        return static_cast<int>(game.Board().Mesh().Board().At(row, column).type);
    };
    const std::pair<std::pair<int, int>, std::pair<int, int>> swipes[2] = {{{0, 5}, {1, 5}},
                                                                           {{3, 2}, {2, 2}}};
    for (int step = 0; step < 2; ++step) {
        const auto [from, to] = swipes[step];
        // The swipe the finger shows, from this step's piece to the next step's.
        ASSERT_TRUE(game.RunUntil(
            [&] {
                return Prompt(game).kind == TutorialPrompt::Kind::SWIPE &&
                       Prompt(game).from ==
                           game.PieceAt(from.first, from.second)->GetRectTransform() &&
                       Prompt(game).to == game.PieceAt(to.first, to.second)->GetRectTransform();
            },
            3000))
            << step;
        if (step == 0) {
            // Layout B, with the boss's cage on its animal in the model and on screen.
            EXPECT_EQ(typeAt(1, 6), 7);
            EXPECT_EQ(game.Board().State().mCagedObjectIDs.size(), 1u);
            EXPECT_EQ(game.Level().bossManager->cagesDictionary.count({1, 6}), 1u);
        } else {
            // The cage broke and the animal fell onto the cleared column.
            EXPECT_TRUE(game.Board().State().mCagedObjectIDs.empty());
            EXPECT_EQ(typeAt(1, 3), 7);
        }
        game.Swipe(from.first, from.second, to.first, to.second);
    }
    ASSERT_TRUE(game.RunUntilPlaying());
    EXPECT_EQ(typeAt(1, 2), 7) << "the row below it cleared";
    EXPECT_TRUE(TutorialSaveState().IsTutorialCompleted("bossTutorial"));
    ExpectBoardFree(game);
}

TEST(GuidesTest, ASkippedTutorialLeavesTheBoardFreeAndCountsAsSeen) {
    ScenarioGame game(FirstLaunch());
    for (int frame = 0; frame < 3000 && Prompt(game).kind == TutorialPrompt::Kind::NONE; ++frame) {
        if (CutSceneWaits(game)) {
            TapAt(game, {100, 100});
        }
        game.Frames(1);
    }
    ASSERT_EQ(Prompt(game).kind, TutorialPrompt::Kind::SWIPE);
    game.Api().SkipTutorial();
    ASSERT_TRUE(game.RunUntilPlaying());
    ExpectBoardFree(game);
    EXPECT_TRUE(TutorialSaveState().IsTutorialCompleted("swapTutorial0"));
}

TEST(GuidesTest, TwoBoosterKindsEarnedTogetherShowTheirTutorialsOneAfterTheOther) {
    ScenarioGame game(GuidedFrom(9));
    ASSERT_TRUE(game.RunUntilPlaying());
    game.Level().UpdateBooster(0, 1, true);
    game.Level().UpdateBooster(1, 1, true);
    std::vector<int> shown;
    for (int tutorial = 0; tutorial < 2; ++tutorial) {
        ASSERT_TRUE(game.RunUntil(
            [&] { return Prompt(game).kind == TutorialPrompt::Kind::DRAG_DROP; }, 3000))
            << tutorial;
        const OrbitUI::BoosterContainer* tray = game.Scene().ui->boosterContainer;
        for (const OrbitUI::Booster* booster : tray->boosters) {
            if (Prompt(game).from == booster->GetObject().GetRectTransform()) {
                shown.push_back(booster->typeID);
            }
        }
        game.PressAt(ScenarioGame::MiddleOf(Prompt(game).from->GetObject()));
        game.DragToPoint(game.CellOnScreen(3, 3), 8);
        game.Release();
        ASSERT_TRUE(game.RunUntil(
            [&] { return Prompt(game).kind != TutorialPrompt::Kind::DRAG_DROP; }, 600));
    }
    ASSERT_TRUE(game.RunUntilPlaying());
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<int>{0, 1}));
    ExpectBoardFree(game);
}

TEST(GuidesAdViewportTest, WithTheCamerasLeavingTheTopToTheBannerTheHolesStillSitOverTheirPieces) {
    ScenarioGame::Options options = FirstLaunch();
    options.drawToMemory = true;
    options.width = 540;
    options.height = 960;
    options.switches = [](DebugSettings& settings) { settings.CUTSCENE_0 = false; };
    ScenarioGame game(options);
    game.Api().SetCameraViewport(true);
    ASSERT_TRUE(
        game.RunUntil([&] { return Prompt(game).kind == TutorialPrompt::Kind::SWIPE; }, 3000));
    game.Frames(90);
    engine::Bitmap pixels;
    ASSERT_TRUE(game.Engine().GetRenderer().ReadPixels(pixels));
    // A cell's corners show the board's tile, lit inside a hole and greyed outside one.
    const auto cornerLight = [&](int column, int row, engine::Vector2 corner) {
        const auto corners = game.PieceAt(column, row)->GetRectTransform()->WorldCorners();
        const engine::Vector2 ll = corners[0].XY();
        const engine::Vector2 size = corners[2].XY() - ll;
        const engine::Vector2 at{ll.x + size.x * corner.x, ll.y + size.y * corner.y};
        const engine::Color c =
            pixels.GetPixel(static_cast<int>(at.x), pixels.Height() - 1 - static_cast<int>(at.y));
        return c.r + c.g + c.b;
    };
    for (const engine::Vector2 corner :
         {engine::Vector2{0.08f, 0.08f}, engine::Vector2{0.92f, 0.08f},
          engine::Vector2{0.08f, 0.92f}, engine::Vector2{0.92f, 0.92f}}) {
        for (const auto& [column, row] : {std::pair{6, 4}, std::pair{5, 4}}) {
            EXPECT_GT(cornerLight(column, row, corner), 1.5f * cornerLight(2, 4, corner))
                << "the hole over (" << column << ", " << row << ") at " << corner.x << ","
                << corner.y;
        }
    }
    if (const std::optional<std::filesystem::path> shots = scenario::ShotDir()) {
        EXPECT_TRUE(scenario::Capture(game, *shots / "tutorial-ad-viewport.png"));
    }
}
