// A real swipe whose board ends without a possible swap: the game reshuffles it for free and says
// so over the board. With ORBIT_SHOT_DIR set, the notice is also pictured there.

#include "BoardSearch.h"
#include "ScenarioGame.h"

#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "level/LevelManager.h"
#include "presentation/BoardNotice.h"
#include "presentation/VisualBoardManager.h"
#include "save/PlayerSaveState.h"
#include "stage/GameUI.h"
#include "tutorial/TutorialSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

using scenario::ScenarioGame;

TEST(StuckBoardScenarioTest, ASwipeThatLeavesNoSwapIsReshuffledForFreeWithANotice) {
    const char* shotDir = std::getenv("ORBIT_SHOT_DIR");
    ScenarioGame::Options options;
    options.store->SetInt(PlayerSaveState::FIRST_RUN_KEY, 1);
    options.speed = 0.25f;
    options.drawToMemory = shotDir != nullptr;
    if (shotDir) {
        options.width = 540;
        options.height = 960;
    }
    ScenarioGame game(options);
    ASSERT_TRUE(game.RunUntilPlaying());
    OrbitUI::BoardNotice* notice =
        game.Scene().ui->GetObject().GetComponentInChildren<OrbitUI::BoardNotice>(true);
    ASSERT_NE(notice, nullptr) << "the scene places the notice";
    ASSERT_FALSE(notice->IsShowing());
    const int moves = game.Level().GetMovesLeft();

    const auto swipe = scenario::FindMatchingSwipe(scenario::ModelTypes(game));
    ASSERT_TRUE(swipe.has_value());
    game.Swipe(swipe->from.column, swipe->from.row, swipe->to.column, swipe->to.row);
    VisualBoardManager& visual = game.Visual();
    ASSERT_TRUE(
        game.RunUntil([&] { return !visual.queue.empty() || visual.isAnimationRunning; }, 300));
    // The swap's own cascade is in the model already: put the model where that cascade left it
    // with no swap anywhere (colours shift by three per row).
    ASSERT_TRUE(game.Level().tutorialSystem->SetBoard("7,7\n"
                                                      "0,1,2,3,4,5,0\n"
                                                      "3,4,5,0,1,2,3\n"
                                                      "0,1,2,3,4,5,0\n"
                                                      "3,4,5,0,1,2,3\n"
                                                      "0,1,2,3,4,5,0\n"
                                                      "3,4,5,0,1,2,3\n"
                                                      "0,1,2,3,4,5,0\n"));
    ASSERT_FALSE(game.Level().HasPossibleMove());

    ASSERT_TRUE(game.RunUntil([&] { return notice->IsShowing(); }, 1200));
    EXPECT_EQ(notice->text->GetText(), "No moves left: shuffling");
    if (shotDir) {
        const std::filesystem::path path = std::filesystem::path(shotDir) / "stuck-board.png";
        std::filesystem::create_directories(shotDir);
        game.Frames(3);
        ASSERT_TRUE(game.Engine().CaptureNextFrame(path.string()));
        game.Frames(1);
        EXPECT_TRUE(game.Engine().LastScreenshotOk());
    }
    ASSERT_TRUE(game.RunUntil([&] { return !notice->IsShowing(); }, 600));
    ASSERT_TRUE(game.RunUntilIdle());
    game.Frames(120); // the shuffled colours come in cell by cell

    EXPECT_EQ(game.Level().GetMovesLeft(), moves - 1) << "the swipe costs one, the shuffle none";
    EXPECT_TRUE(game.Level().HasPossibleMove());
    std::string why;
    EXPECT_TRUE(game.ViewMatchesModel(&why)) << why;
    EXPECT_TRUE(game.InputOn());
}
