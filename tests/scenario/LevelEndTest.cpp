// The ends of a level, earned boosters and a boss level, played through the real start-up,
// main loop and pointer input.

#include "BoardSearch.h"
#include "ScenarioGame.h"

#include "board/BoardDataUtils.h"
#include "board/BoardManager.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/render/Sprite.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "level/BossManager.h"
#include "level/LevelManager.h"
#include "presentation/BoosterContainer.h"
#include "presentation/Boss.h"
#include "presentation/Goal.h"
#include "presentation/GoalsContainer.h"
#include "presentation/Piece.h"
#include "presentation/VisualBoardManager.h"
#include "save/PlayerSaveState.h"
#include "shell/GameUI.h"
#include "shell/OrbitAPI.h"
#include "tutorial/TutorialSystem.h"
#include "ui/OrbitWindow.h"

#include <gtest/gtest.h>

#include <string>

using scenario::ScenarioGame;

namespace {

ScenarioGame::Options Relaunch(std::shared_ptr<engine::PreferenceStore> store = nullptr) {
    ScenarioGame::Options options;
    if (store) {
        options.store = std::move(store);
    }
    // Not a first launch: no wait for the save at start-up.
    options.store->SetInt(PlayerSaveState::FIRST_RUN_KEY, 1);
    return options;
}

/// Leaves the level one removed piece short of its goals.
void LeaveOnePieceToGo(ScenarioGame& game) {
    const std::vector<OrbitUI::Goal*>& goals = game.Scene().ui->goalsContainer->goals;
    for (size_t i = 0; i < goals.size(); ++i) {
        const int left = i == 0 ? 1 : 0;
        game.Level().UpdateGoalBackendTarget(goals[i]->id, left, false);
        game.Level().UpdateGoal(goals[i]->id, left, false);
    }
}

/// Swipes the first move that clears something.
void PlayAMatch(ScenarioGame& game) {
    const std::optional<scenario::SwipeChoice> swipe =
        scenario::FindMatchingSwipe(scenario::ModelTypes());
    ASSERT_TRUE(swipe.has_value());
    game.Swipe(swipe->from.column, swipe->from.row, swipe->to.column, swipe->to.row);
}

/// Puts a known board in place (text rows bottom first) and shows it.
void ShowBoard(ScenarioGame& game, const std::string& text) {
    ASSERT_TRUE(game.Level().tutorialSystem->SetBoard(text));
    game.Api().StartRoutine(game.Visual().Update());
    ASSERT_TRUE(game.RunUntilIdle());
    std::string why;
    ASSERT_TRUE(game.ViewMatchesModel(&why)) << why;
}

engine::Vector2 Middle(const engine::SceneObject& object) {
    engine::Vector2 sum{0, 0};
    for (const engine::Vector3& corner : object.GetRectTransform()->WorldCorners()) {
        sum = sum + corner.XY();
    }
    return sum * 0.25f;
}

/// A finger down on the tray's booster of `kind`, across to `to` in steps, and up there.
void DragBooster(ScenarioGame& game, int kind, engine::Vector2 to) {
    OrbitUI::Booster* booster = game.Scene().ui->boosterContainer->Find(kind);
    ASSERT_NE(booster, nullptr);
    auto& finger = game.Engine().Headless()->Script();
    const engine::Vector2 from = Middle(booster->GetObject());
    finger.Down(from.x, from.y);
    game.Frames(1);
    for (int step = 1; step <= 6; ++step) {
        const engine::Vector2 at = from + (to - from) * (step / 6.0f);
        finger.Move(at.x, at.y);
        game.Frames(1);
    }
    finger.Up(to.x, to.y);
    game.Frames(1);
}

int Count(ScenarioGame& game, int kind) {
    OrbitUI::Booster* booster = game.Scene().ui->boosterContainer->Find(kind);
    return booster ? booster->count : -1;
}

/// No line of three anywhere: colours (c + 2r) mod 5, with the changes in `cells` on top.
std::string QuietBoard(std::initializer_list<std::array<int, 3>> cells) {
    int types[7][7];
    for (int row = 0; row < 7; ++row) {
        for (int column = 0; column < 7; ++column) {
            types[row][column] = (column + 2 * row) % 5;
        }
    }
    for (const auto& [column, row, type] : cells) {
        types[row][column] = type;
    }
    std::string text = "7,7\n";
    for (int row = 0; row < 7; ++row) {
        for (int column = 0; column < 7; ++column) {
            text += std::to_string(types[row][column]) + (column < 6 ? "," : "\n");
        }
    }
    return text;
}

} // namespace

TEST(LevelEndTest, AWonLevelWaitsForItsWindowThenStartsTheNextLevelShuffled) {
    ScenarioGame game(Relaunch());
    ASSERT_TRUE(game.RunUntilPlaying());
    LeaveOnePieceToGo(game);
    const int movesAllowed = game.Level().GetMovesAllowed(1);
    game.Level().UpdateMovesLeft(1, false);
    PlayAMatch(game);

    OrbitUI::SuccessWindow* success = game.Scene().ui->windowMissionSuccess;
    ASSERT_TRUE(game.RunUntil([&] { return success->IsOpen(); }, 1200))
        << "goals met with the last move win";
    EXPECT_FALSE(game.Scene().ui->windowMissionFailed->IsOpen());
    EXPECT_EQ(game.Level().GetLevel(), 1);
    EXPECT_EQ(PlayerSaveState::Preferences().GetInt("level", -1), 1) << "saved before closing";
    EXPECT_EQ(success->score->GetText(), std::to_string(game.Level().GetScore()));
    game.Frames(300);
    EXPECT_TRUE(success->IsOpen()) << "only its button closes it";

    const scenario::TypeGrid before = scenario::ModelTypes();
    game.Tap(success->button->GetObject());
    ASSERT_TRUE(game.RunUntilPlaying());
    EXPECT_FALSE(success->IsOpen());
    EXPECT_NE(scenario::ModelTypes(), before) << "the board is shuffled for the new level";
    EXPECT_EQ(game.Level().GetMovesLeft(), movesAllowed - 1) << "the shuffle plays as a move";
    const std::vector<OrbitUI::Goal*>& goals = game.Scene().ui->goalsContainer->goals;
    ASSERT_FALSE(goals.empty());
    EXPECT_FALSE(game.Scene().ui->goalsContainer->AreGoalsCompleted());
    std::string why;
    EXPECT_TRUE(game.ViewMatchesModel(&why)) << why;
}

TEST(LevelEndTest, ALostLevelRestartsFromItsSnapshotOnAShuffledBoard) {
    ScenarioGame game(Relaunch());
    ASSERT_TRUE(game.RunUntilPlaying());
    const int level = game.Level().GetLevel();
    const int score = game.Level().GetScore();
    const int moves = game.Level().GetMovesAllowed(level);
    game.Level().UpdateMovesLeft(1, false);
    PlayAMatch(game);

    OrbitUI::FailedWindow* failed = game.Scene().ui->windowMissionFailed;
    ASSERT_TRUE(game.RunUntil([&] { return failed->IsOpen(); }, 1200));
    EXPECT_FALSE(game.Scene().ui->windowMissionSuccess->IsOpen());
    EXPECT_EQ(failed->text->GetText(), "Ran out of moves!");
    EXPECT_GT(game.Level().GetScore(), score) << "the failed attempt scored";
    game.Frames(300);
    ASSERT_TRUE(failed->IsOpen());

    const scenario::TypeGrid before = scenario::ModelTypes();
    game.Tap(failed->button->GetObject());
    ASSERT_TRUE(game.RunUntilPlaying());
    EXPECT_FALSE(failed->IsOpen());
    EXPECT_EQ(game.Level().GetLevel(), level);
    EXPECT_EQ(game.Level().GetScore(), score);
    EXPECT_EQ(PlayerSaveState::Preferences().GetInt("score", -1), score);
    EXPECT_EQ(game.Level().GetMovesLeft(), moves - 1) << "snapshot moves, less the shuffle";
    EXPECT_NE(scenario::ModelTypes(), before);
    std::string why;
    EXPECT_TRUE(game.ViewMatchesModel(&why)) << why;
}

TEST(LevelEndTest, AHorizontalFourEarnsARowBoosterThatIsKeptAcrossLaunchesAndDraggedOntoARow) {
    auto store = std::make_shared<engine::MemoryPreferenceStore>();
    {
        ScenarioGame game(Relaunch(store));
        ASSERT_TRUE(game.RunUntilPlaying());
        // Bottom row 1 1 _ 1 with a 1 above the gap: swiping it down lines up four.
        ShowBoard(game, QuietBoard({{0, 0, 1}, {1, 0, 1}, {2, 0, 3}, {3, 0, 1}, {2, 1, 1}}));
        EXPECT_EQ(Count(game, 0), -1);
        game.Swipe(2, 1, 2, 0);
        ASSERT_TRUE(game.RunUntil([&] { return Count(game, 0) == 1; }, 1200))
            << "the row booster flies into the tray";
        ASSERT_TRUE(game.RunUntilIdle());
        EXPECT_EQ(Count(game, 0), 1);
        EXPECT_EQ(store->GetInt("booster0", -1), 1);
    }
    store->SetInt("booster1", 1);
    store->SetInt("booster2", 1);
    ScenarioGame game(Relaunch(store));
    ASSERT_TRUE(game.RunUntilPlaying());
    ASSERT_EQ(Count(game, 0), 1) << "restored on the next launch";

    // Off the board: nothing used.
    const int movesLeft = game.Level().GetMovesLeft();
    DragBooster(game, 0, {5, 5});
    ASSERT_TRUE(game.RunUntilIdle());
    EXPECT_EQ(Count(game, 0), 1);
    EXPECT_EQ(game.Level().GetMovesLeft(), movesLeft);

    // Onto the middle row: the row goes as one booster move.
    const int score = game.Level().GetScore();
    DragBooster(game, 0, game.CellOnScreen(3, 3));
    ASSERT_TRUE(game.RunUntil([&] { return game.Level().GetScore() > score; }, 1200));
    ASSERT_TRUE(game.RunUntilIdle());
    EXPECT_EQ(Count(game, 0), 0);
    EXPECT_EQ(game.Level().GetMovesLeft(), movesLeft - 1);
    EXPECT_EQ(store->GetInt("booster0", -1), 0);

    // The column and the one-colour boosters, each one booster move; goals out of reach keep
    // the level going.
    for (OrbitUI::Goal* goal : game.Scene().ui->goalsContainer->goals) {
        game.Level().UpdateGoalBackendTarget(goal->id, 99, false);
        game.Level().UpdateGoal(goal->id, 99, false);
    }
    for (int kind : {1, 2}) {
        const int moves = game.Level().GetMovesLeft();
        const int before = game.Level().GetScore();
        DragBooster(game, kind, game.CellOnScreen(2, 4));
        ASSERT_TRUE(game.RunUntil([&] { return game.Level().GetScore() > before; }, 1200)) << kind;
        ASSERT_TRUE(game.RunUntilIdle());
        EXPECT_EQ(Count(game, kind), 0) << kind;
        EXPECT_EQ(game.Level().GetMovesLeft(), moves - 1) << kind;
        EXPECT_EQ(Count(game, 0), 0) << "a booster's own removal earns nothing";
    }
}

TEST(LevelEndTest, LevelFourIsABossLevelWithAnAnimalThatGetsCagedAndLevelsZeroAndOneNeverAre) {
    for (int level : {0, 1}) {
        ScenarioGame::Options options = Relaunch();
        options.store->SetInt("level", level);
        ScenarioGame game(options);
        ASSERT_TRUE(game.RunUntilPlaying());
        EXPECT_FALSE(game.Level().IsBossLevel()) << level;
        EXPECT_FALSE(game.Scene().ui->boss->GetObject().ActiveSelf()) << level;
    }
    ScenarioGame::Options options = Relaunch();
    options.store->SetInt("level", 4);
    ScenarioGame game(options);
    ASSERT_TRUE(game.RunUntilPlaying());
    ASSERT_TRUE(game.Level().IsBossLevel());
    EXPECT_TRUE(game.Scene().ui->boss->GetObject().ActiveSelf());
    BossManager& boss = *game.Level().bossManager;
    ASSERT_TRUE(game.RunUntil([&] { return !boss.cagesDictionary.empty(); }, 1200))
        << "the boss throws a cage once the board is up";
    EXPECT_EQ(boss.cagesDictionary.begin()->first, (BossManager::Cell{1, 6}))
        << "onto the first animal";
    ASSERT_TRUE(game.RunUntilIdle());
    OrbitUI::Piece* animal = game.PieceAt(1, 6);
    ASSERT_TRUE(animal && animal->image && animal->image->GetSprite());
    EXPECT_EQ(animal->image->GetSprite()->name, "animal_magenta") << "drawn as the animal";
    const engine::Vector2 cage = Middle(*boss.cagesDictionary.begin()->second);
    EXPECT_LT((cage - Middle(animal->GetObject())).Magnitude(), 1.0f) << "the cage sits on it";
    std::string why;
    EXPECT_TRUE(game.ViewMatchesModel(&why)) << why;
}

TEST(LevelEndTest, ALostBossLevelRestartsOnTheFixedBoard) {
    ScenarioGame::Options options = Relaunch();
    options.store->SetInt("level", 4);
    ScenarioGame game(options);
    ASSERT_TRUE(game.RunUntilPlaying());
    ASSERT_TRUE(game.Level().IsBossLevel());
    ASSERT_TRUE(game.RunUntilIdle());
    game.Level().UpdateMovesLeft(1, false);
    PlayAMatch(game);
    OrbitUI::FailedWindow* failed = game.Scene().ui->windowMissionFailed;
    ASSERT_TRUE(game.RunUntil([&] { return failed->IsOpen(); }, 1200));
    game.Tap(failed->button->GetObject());
    ASSERT_TRUE(game.RunUntilPlaying());
    EXPECT_EQ(game.Level().GetLevel(), 4);
    EXPECT_TRUE(game.Scene().ui->boss->GetObject().ActiveSelf());

    const BoardDataArray fixed =
        BoardDataUtils::ParseTypesIntoBoardData(LevelManager::BOSS_RESTART_BOARD);
    const scenario::TypeGrid types = scenario::ModelTypes();
    for (int row = 0; row < 7; ++row) {
        for (int column = 0; column < 7; ++column) {
            EXPECT_EQ(types[row][column], static_cast<int>(fixed.At(row, column).type))
                << column << "," << row;
        }
    }
    std::string why;
    EXPECT_TRUE(game.ViewMatchesModel(&why)) << why;
}
