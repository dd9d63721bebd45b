// A level counts only what the player does in it: swipes made while a level ends are not played
// on the next board, a level starts with its whole allowance and its goals as generated, and a
// normal level never asks for an animal.

#include "BoardSearch.h"
#include "ScenarioGame.h"

#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "level/GoalManager.h"
#include "level/LevelManager.h"
#include "presentation/Goal.h"
#include "presentation/GoalsContainer.h"
#include "presentation/Piece.h"
#include "presentation/VisualBoardManager.h"
#include "save/PlayerSaveState.h"
#include "shell/OrbitAPI.h"
#include "stage/GameUI.h"
#include "ui/OrbitWindow.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using scenario::ScenarioGame;

namespace {

ScenarioGame::Options LaunchAt(int level) {
    ScenarioGame::Options options;
    // Not a first launch: no wait for the save at start-up.
    options.store->SetInt(PlayerSaveState::FIRST_RUN_KEY, 1);
    options.store->SetInt("level", level);
    return options;
}

/// Sets every goal's two counters; `first` for the first goal, `others` for the rest.
void SetGoals(ScenarioGame& game, int first, int others) {
    const std::vector<OrbitUI::Goal*>& goals = game.Scene().ui->goalsContainer->goals;
    for (size_t i = 0; i < goals.size(); ++i) {
        const int left = i == 0 ? first : others;
        game.Level().UpdateGoalBackendTarget(goals[i]->id, left, false);
        game.Level().UpdateGoal(goals[i]->id, left, false);
    }
}

/// Swipes the first swap that clears something on the model's board, if there is one.
bool SwipeAMatch(ScenarioGame& game) {
    const std::optional<scenario::SwipeChoice> swipe =
        scenario::FindMatchingSwipe(scenario::ModelTypes(game));
    if (!swipe) {
        return false;
    }
    game.Swipe(swipe->from.column, swipe->from.row, swipe->to.column, swipe->to.row);
    return true;
}

/// The level as it stands once its board takes touches: every goal at its generated target, the
/// whole allowance of moves, and the view showing the model.
void ExpectFreshLevel(ScenarioGame& game, const std::string& when) {
    SCOPED_TRACE(when);
    LevelManager& level = game.Level();
    EXPECT_EQ(level.GetMovesLeft(), level.GetMovesAllowed(level.GetLevel()));
    const std::vector<int>& targets = level.goalManager->GeneratedGoals().mGoalTargets;
    const std::vector<OrbitUI::Goal*>& goals = game.Scene().ui->goalsContainer->goals;
    ASSERT_EQ(goals.size(), targets.size());
    for (size_t i = 0; i < goals.size(); ++i) {
        EXPECT_EQ(goals[i]->targetCount, targets[i]) << goals[i]->id;
        EXPECT_EQ(goals[i]->targetBackendCount, targets[i]) << goals[i]->id;
        EXPECT_GE(targets[i], 1) << goals[i]->id;
    }
    std::string why;
    EXPECT_TRUE(game.ViewMatchesModel(&why)) << why;
}

enum class Ending { WON, LOST };

} // namespace

// A finger that keeps swiping from the deciding move until the end window is closed, as an
// impatient player does, moves nothing on the board; the window's button still closes it.
TEST(FairLevelTest, SwipesWhileALevelEndsAreNotPlayedOnTheNextBoard) {
    for (const Ending ending : {Ending::WON, Ending::LOST}) {
        const bool win = ending == Ending::WON;
        SCOPED_TRACE(win ? "won" : "lost");
        ScenarioGame game(LaunchAt(1));
        ASSERT_TRUE(game.RunUntilPlaying());
        // One piece to go wins on the next match; unreachable goals lose on the last move.
        SetGoals(game, win ? 1 : 99, win ? 0 : 99);
        game.Level().UpdateMovesLeft(win ? 5 : 1, false);
        ASSERT_TRUE(SwipeAMatch(game));

        OrbitUI::OrbitWindow* window =
            win ? static_cast<OrbitUI::OrbitWindow*>(game.Scene().ui->windowMissionSuccess)
                : static_cast<OrbitUI::OrbitWindow*>(game.Scene().ui->windowMissionFailed);
        int swipes = 0;
        for (int frame = 0; frame < 1500 && !window->IsOpen(); frame += 10) {
            // During the goal effect and the window's wait alike.
            swipes += SwipeAMatch(game) ? 1 : 0;
            game.Frames(10 - ScenarioGame::DRAG_FRAMES - 2);
        }
        ASSERT_TRUE(window->IsOpen());
        EXPECT_GT(swipes, 3) << "the finger was at work before the window opened";
        for (int i = 0; i < 3; ++i) {
            SwipeAMatch(game);
            game.Frames(10);
        }
        EXPECT_TRUE(game.Visual().queue.empty()) << "nothing waits to be played";
        const long long played = game.Visual().playedMoves;
        engine::Button* button = win ? game.Scene().ui->windowMissionSuccess->button
                                     : game.Scene().ui->windowMissionFailed->button;
        game.Tap(button->GetObject());
        ASSERT_TRUE(game.RunUntilPlaying());
        EXPECT_FALSE(window->IsOpen());
        EXPECT_EQ(game.Level().GetLevel(), win ? 2 : 1);
        EXPECT_LE(game.Visual().playedMoves, played + 1) << "at most the level's own shuffle";
        ExpectFreshLevel(game, "next board");
    }
}

TEST(FairLevelTest, ABossLevelStartsWithItsWholeAllowance) {
    {
        ScenarioGame game(LaunchAt(4));
        ASSERT_TRUE(game.RunUntilPlaying());
        ASSERT_TRUE(game.Level().IsBossLevel());
        ASSERT_TRUE(game.RunUntilIdle());
        ExpectFreshLevel(game, "launched on the boss level");
    }
    ScenarioGame game(LaunchAt(3));
    ASSERT_TRUE(game.RunUntilPlaying());
    SetGoals(game, 1, 0);
    ASSERT_TRUE(SwipeAMatch(game));
    OrbitUI::SuccessWindow* success = game.Scene().ui->windowMissionSuccess;
    ASSERT_TRUE(game.RunUntil([&] { return success->IsOpen(); }, 1500));
    game.Tap(success->button->GetObject());
    ASSERT_TRUE(game.RunUntilPlaying());
    ASSERT_TRUE(game.Level().IsBossLevel());
    ExpectFreshLevel(game, "reached by a win");
}

TEST(FairLevelTest, ALostBossLevelStartsAgainWithItsWholeAllowanceAndAllItsAnimals) {
    ScenarioGame game(LaunchAt(8));
    ASSERT_TRUE(game.RunUntilPlaying());
    ASSERT_TRUE(game.RunUntilIdle());
    for (int attempt = 0; attempt < 2; ++attempt) {
        game.Level().UpdateMovesLeft(1, false);
        ASSERT_TRUE(SwipeAMatch(game));
        OrbitUI::FailedWindow* failed = game.Scene().ui->windowMissionFailed;
        ASSERT_TRUE(game.RunUntil([&] { return failed->IsOpen(); }, 1500));
        game.Tap(failed->button->GetObject());
        ASSERT_TRUE(game.RunUntilPlaying());
        ASSERT_TRUE(game.RunUntilIdle());
        ASSERT_EQ(game.Level().GetLevel(), 8);
        ExpectFreshLevel(game, "attempt " + std::to_string(attempt + 2));
    }
}

// Whatever the board shows, a normal level's colour goals name normal colours only: here two
// pieces still show the animal of the boss level before, as they do until the new level's
// sprites are drawn.
TEST(FairLevelTest, ANormalLevelNamesNoAnimalWhateverTheBoardShows) {
    ScenarioGame game(LaunchAt(5));
    ASSERT_TRUE(game.RunUntilPlaying());
    ASSERT_FALSE(game.Level().IsBossLevel());
    std::set<std::string> colours;
    for (int row = 0; row < 7; ++row) {
        for (int column = 0; column < 7; ++column) {
            OrbitUI::Piece* piece = game.PieceAt(column, row);
            ASSERT_TRUE(piece);
            colours.insert(piece->GetSprite(piece->imageType, false)->name);
        }
    }
    for (const auto& [column, row] : {std::pair{3, 6}, std::pair{6, 5}}) {
        OrbitUI::Piece* piece = game.PieceAt(column, row);
        piece->imageType = 7;
        piece->image->SetSprite(piece->GetSprite(7, true));
        ASSERT_EQ(piece->image->SpriteName(), "animal_magenta");
    }
    for (int round = 0; round < 20; ++round) {
        game.Level().goalManager->CreateGoals(game.Level().GetLevel());
        const GoalsData& goals = game.Level().goalManager->GeneratedGoals();
        ASSERT_GT(goals.mGoalSprites.size(), 1u);
        for (size_t i = 1; i < goals.mGoalSprites.size(); ++i) {
            ASSERT_TRUE(goals.mGoalSprites[i]);
            EXPECT_TRUE(colours.count(goals.mGoalSprites[i]->name)) << goals.mGoalSprites[i]->name;
        }
    }
}
