// The ends of a level, earned boosters and a boss level, played through the real start-up,
// main loop and pointer input.

#include "BoardSearch.h"
#include "BossPlay.h"
#include "ScenarioGame.h"

#include "board/BoardDataUtils.h"
#include "board/BoardManager.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/prefs/PreferenceStore.h"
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
#include "shell/OrbitAPI.h"
#include "stage/GameUI.h"
#include "tutorial/TutorialSystem.h"
#include "ui/OrbitWindow.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

using scenario::ScenarioGame;

namespace {

// Start options for a game that has been launched before. Pass the same store to two games to play
// two launches on one device; with null the options keep the store they were made with.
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
        // The first goal counts any removed piece, so it alone keeps 1 and whatever match is
        // played next finishes the level. With three goals the counts become 1, 0, 0.
        const int left = i == 0 ? 1 : 0;
        // The target the level is judged by and the goal's count are set separately, and both must
        // agree.
        game.Level().UpdateGoalBackendTarget(goals[i]->id, left, false);
        game.Level().UpdateGoal(goals[i]->id, left, false);
    }
}

/// Swipes the first move that clears something.
void PlayAMatch(ScenarioGame& game) {
    const std::optional<scenario::SwipeChoice> swipe =
        scenario::FindMatchingSwipe(scenario::ModelTypes(game));
    // A failed ASSERT in a helper returns from the helper only; the calling test runs on and fails
    // at its next wait.
    ASSERT_TRUE(swipe.has_value());
    game.Swipe(swipe->from.column, swipe->from.row, swipe->to.column, swipe->to.row);
}

/// Puts a known board in place (text rows bottom first) and shows it.
void ShowBoard(ScenarioGame& game, const std::string& text) {
    // SetBoard changes the model only. The visual board's Update routine then brings the pieces in
    // line with it, and the closing check makes sure later swipes and drops land on the pieces the
    // text describes.
    ASSERT_TRUE(game.Level().tutorialSystem->SetBoard(text));
    game.Api().StartRoutine(game.Visual().Update());
    ASSERT_TRUE(game.RunUntilIdle());
    std::string why;
    ASSERT_TRUE(game.ViewMatchesModel(&why)) << why;
}

/// A finger down on the tray's booster of `kind`, across to `to` in steps, and up there.
void DragBooster(ScenarioGame& game, int kind, engine::Vector2 to) {
    OrbitUI::Booster* booster = game.Scene().ui->boosterContainer->Find(kind);
    ASSERT_NE(booster, nullptr);
    game.PressAt(ScenarioGame::MiddleOf(booster->GetObject()));
    game.DragToPoint(to, 6);
    // Returns straight after the finger is lifted, without waiting for the booster to act; callers
    // wait for a change in score or for the game to be idle.
    game.Release();
}

int Count(ScenarioGame& game, int kind) {
    OrbitUI::Booster* booster = game.Scene().ui->boosterContainer->Find(kind);
    // -1 means the tray has no booster of this kind, which differs from 0, a booster still in the
    // tray with none left. Row boosters go from -1 to 1 when first earned and to 0 once used.
    return booster ? booster->count : -1;
}

/// No line of three anywhere: colours (c + 2r) mod 5, with the changes in `cells` on top.
std::string QuietBoard(std::initializer_list<std::array<int, 3>> cells) {
    int types[7][7];
    for (int row = 0; row < 7; ++row) {
        for (int column = 0; column < 7; ++column) {
            // Neighbours in a row differ by 1 and neighbours in a column by 2, both modulo 5, so
            // no two touching cells are equal. Row 1, for example, is 2 3 4 0 1 2 3.
            types[row][column] = (column + 2 * row) % 5;
        }
    }
    for (const auto& [column, row, type] : cells) {
        // The changes name the column first while the array is indexed by row first. They are not
        // checked for lines of three, so the caller has to pick cells that keep the board quiet.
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

// The goals and the moves run out on the same match, so this also settles which of the two ends
// wins. The level number and the save move on while the window is still open; the new board, goals
// and moves are checked after its button is tapped.
TEST(LevelEndTest, AWonLevelWaitsForItsWindowThenStartsTheNextLevelShuffled) {
    ScenarioGame game(Relaunch());
    ASSERT_TRUE(game.RunUntilPlaying());
    LeaveOnePieceToGo(game);
    // The game starts on level 0, so these are the moves of the level that follows the win.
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

    // Taken while the window is open, after the winning move has been played, so a difference
    // later comes from starting the new level and not from the match.
    const scenario::TypeGrid before = scenario::ModelTypes(game);
    game.Tap(success->button->GetObject());
    ASSERT_TRUE(game.RunUntilPlaying());
    EXPECT_FALSE(success->IsOpen());
    EXPECT_NE(scenario::ModelTypes(game), before) << "the board is shuffled for the new level";
    EXPECT_EQ(game.Level().GetMovesLeft(), movesAllowed) << "the shuffle costs no move";
    const std::vector<OrbitUI::Goal*>& goals = game.Scene().ui->goalsContainer->goals;
    ASSERT_FALSE(goals.empty());
    EXPECT_FALSE(game.Scene().ui->goalsContainer->AreGoalsCompleted());
    std::string why;
    EXPECT_TRUE(game.ViewMatchesModel(&why)) << why;
}

// The level, score and moves are read before the attempt. The match raises the score and uses the
// last move, and after the restart all three values have to be back, the score in the store as
// well.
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
    // Without a score gained here, the later check that the score went back would pass even if
    // nothing were restored.
    EXPECT_GT(game.Level().GetScore(), score) << "the failed attempt scored";
    game.Frames(300);
    ASSERT_TRUE(failed->IsOpen());

    const scenario::TypeGrid before = scenario::ModelTypes(game);
    game.Tap(failed->button->GetObject());
    ASSERT_TRUE(game.RunUntilPlaying());
    EXPECT_FALSE(failed->IsOpen());
    EXPECT_EQ(game.Level().GetLevel(), level);
    EXPECT_EQ(game.Level().GetScore(), score);
    EXPECT_EQ(PlayerSaveState::Preferences().GetInt("score", -1), score);
    EXPECT_EQ(game.Level().GetMovesLeft(), moves) << "the snapshot's moves; the shuffle is free";
    EXPECT_NE(scenario::ModelTypes(game), before);
    std::string why;
    EXPECT_TRUE(game.ViewMatchesModel(&why)) << why;
}

// Follows one booster from being earned, through the store into a second game, to being used, and
// then uses the other two kinds. The first game is closed at the end of its block, so the second
// can only know the booster from the store.
TEST(LevelEndTest, AHorizontalFourEarnsARowBoosterThatIsKeptAcrossLaunchesAndDraggedOntoARow) {
    auto store = std::make_shared<engine::MemoryPreferenceStore>();
    {
        ScenarioGame game(Relaunch(store));
        ASSERT_TRUE(game.RunUntilPlaying());
        // Bottom row 1 1 _ 1 with a 1 above the gap: swiping it down lines up four.
        ShowBoard(game, QuietBoard({{0, 0, 1}, {1, 0, 1}, {2, 0, 3}, {3, 0, 1}, {2, 1, 1}}));
        EXPECT_EQ(Count(game, 0), -1);
        // The bottom row is 1 1 3 1 4 0 1 and the cell above the 3 holds a 1. After the swap the
        // row starts 1 1 1 1, and the 3 that went up finds only one other 3 beside it, so the four
        // is the only line.
        game.Swipe(2, 1, 2, 0);
        ASSERT_TRUE(game.RunUntil([&] { return Count(game, 0) == 1; }, 1200))
            << "the row booster flies into the tray";
        ASSERT_TRUE(game.RunUntilIdle());
        EXPECT_EQ(Count(game, 0), 1);
        EXPECT_EQ(store->GetInt("booster0", -1), 1);
    }
    // Kinds 1 and 2 are stocked by hand between the two launches; kind 0 keeps the count the first
    // game saved.
    store->SetInt("booster1", 1);
    store->SetInt("booster2", 1);
    ScenarioGame game(Relaunch(store));
    ASSERT_TRUE(game.RunUntilPlaying());
    ASSERT_EQ(Count(game, 0), 1) << "restored on the next launch";

    // Off the board: nothing used.
    const int movesLeft = game.Level().GetMovesLeft();
    // This is a point on the screen, not a cell; drops on the board get their point from
    // CellOnScreen.
    DragBooster(game, 0, {5, 5});
    ASSERT_TRUE(game.RunUntilIdle());
    EXPECT_EQ(Count(game, 0), 1);
    EXPECT_EQ(game.Level().GetMovesLeft(), movesLeft);

    // Onto the middle row: the row goes as one booster move.
    const int score = game.Level().GetScore();
    DragBooster(game, 0, game.CellOnScreen(3, 3));
    // The rise in score shows that the booster has acted. Waiting for idle alone could end before
    // the removal had begun.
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
        // Read anew for each kind, because the booster before it has already changed both the
        // moves and the score.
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

// Levels 0 and 1 are launched first to show that the boss stays hidden there. Level 4 is then
// followed until the first cage is thrown, and the model's cage cell, the animal's picture and the
// cage's place on screen are compared.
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
    // Column 1, row 6: rows count from the bottom, so this is the top row of seven.
    EXPECT_EQ(boss.cagesDictionary.begin()->first, (BossManager::Cell{1, 6}))
        << "onto the first animal";
    // Positions are compared below, so the cage and the pieces have to be at rest first.
    ASSERT_TRUE(game.RunUntilIdle());
    OrbitUI::Piece* animal = game.PieceAt(1, 6);
    ASSERT_TRUE(animal && animal->image && animal->image->GetSprite());
    EXPECT_EQ(animal->image->GetSprite()->name, "animal_magenta") << "drawn as the animal";
    const engine::Vector2 cage = ScenarioGame::MiddleOf(*boss.cagesDictionary.begin()->second);
    EXPECT_LT((cage - ScenarioGame::MiddleOf(animal->GetObject())).Magnitude(), 1.0f)
        << "the cage sits on it";
    std::string why;
    EXPECT_TRUE(game.ViewMatchesModel(&why)) << why;
}

// An ordinary level restarts on a shuffled board, but a boss level goes back to one known layout.
// This loses level 4 on its last move and compares the new board with that layout cell by cell.
TEST(LevelEndTest, ALostBossLevelRestartsOnTheFixedBoard) {
    ScenarioGame::Options options = Relaunch();
    options.store->SetInt("level", 4);
    ScenarioGame game(options);
    ASSERT_TRUE(game.RunUntilPlaying());
    ASSERT_TRUE(game.Level().IsBossLevel());
    // The swipe is chosen from the model, so the boss's opening throw has to be over before the
    // board is read.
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
    const scenario::TypeGrid types = scenario::ModelTypes(game);
    for (int row = 0; row < 7; ++row) {
        for (int column = 0; column < 7; ++column) {
            if (types[row][column] >= 6) {
                continue; // the boss brings its animals in on top of the fixed board
            }
            EXPECT_EQ(types[row][column], static_cast<int>(fixed.At(row, column).type))
                << column << "," << row;
        }
    }
    std::string why;
    EXPECT_TRUE(game.ViewMatchesModel(&why)) << why;
}

namespace {

/// Plays the boss level through real swipes until it is won; `animals` is its cagedGoalCount.
void RescueAll(int level, int animals) {
    // Both boss levels run through the same lines, so the trace tells which of them a failure
    // belongs to.
    SCOPED_TRACE("level " + std::to_string(level));
    ScenarioGame::Options options = Relaunch();
    options.store->SetInt("level", level);
    ScenarioGame game(options);
    ASSERT_TRUE(game.RunUntilPlaying());
    BossManager& boss = *game.Level().bossManager;
    ASSERT_TRUE(game.RunUntil([&] { return !boss.cagesDictionary.empty(); }, 1200));
    ASSERT_TRUE(game.RunUntilIdle());
    ASSERT_EQ(boss.bossData.cagedGoalCount, animals);
    OrbitUI::Goal* goal = game.Scene().ui->goalsContainer->goals.at(0);
    ASSERT_EQ(goal->targetBackendCount, animals);
    // The goal views go when the level is won: read the count while it lives.
    const engine::LifetimeWatch goalWatch = goal->GetObject().Watch();
    int animalsToGo = goal->targetBackendCount;
    const auto watchGoal = [&] {
        // Once the goal is destroyed its pointer must not be read; animalsToGo then keeps the last
        // count seen.
        if (goalWatch.Alive()) {
            animalsToGo = goal->targetBackendCount;
        }
    };
    // Freeing an animal and bringing it down takes many swipes, so the moves are raised to keep
    // the level from being lost on the way.
    game.Level().UpdateMovesLeft(99, false);

    OrbitUI::SuccessWindow* success = game.Scene().ui->windowMissionSuccess;
    bool freed = false;
    int animalsSeen = 0;
    std::optional<scenario::Cell> lastAnimal;
    for (int move = 0; move < 150 && !success->IsOpen(); ++move) {
        const scenario::TypeGrid types = scenario::ModelTypes(game);
        const std::optional<scenario::Cell> animal = scenario::FindAnimal(types);
        // With no animal on the board there is nothing left to steer, so the loop ends and the
        // wait for the success window below decides the result.
        if (!animal) {
            break;
        }
        // An animal being brought down does not climb, so a higher row means another one. If the
        // last was at row 1 and one is now found at row 6, it is the second animal.
        if (!lastAnimal || animal->row > lastAnimal->row) {
            // A new one, in from the top row.
            ++animalsSeen;
            EXPECT_EQ(animal->row, 6);
        }
        lastAnimal = animal;
        const bool caged = !boss.cagesDictionary.empty();
        // Stays true once a turn has started with no cage on the board, even if another animal is
        // caged later.
        freed = freed || !caged;
        const std::optional<scenario::BossSwipe> swipe =
            scenario::RescueSwipe(types, *animal, caged);
        ASSERT_TRUE(swipe.has_value()) << "move " << move;
        game.Swipe(swipe->from.column, swipe->from.row, swipe->to.column, swipe->to.row);
        // A move ends either with input back on or with the level won. The goal is read on each
        // check because it can vanish during this wait, and the count just before that is the one
        // needed at the end.
        ASSERT_TRUE(game.RunUntil(
            [&] {
                watchGoal();
                return game.InputOn() || success->IsOpen();
            },
            3000));
        // The window can open a little after input comes back. The result is ignored because most
        // moves do not win; without this wait the loop could swipe once more on a level already
        // won.
        game.RunUntil(
            [&] {
                watchGoal();
                return success->IsOpen();
            },
            60);
        if (!success->IsOpen()) {
            ASSERT_TRUE(game.RunUntilIdle());
        }
    }
    EXPECT_TRUE(freed) << "a match next to the cage breaks it";
    ASSERT_TRUE(game.RunUntil([&] { return success->IsOpen(); }, 3000))
        << "the one animal to free was brought down";
    EXPECT_EQ(animalsToGo, 0) << "the rescued animal counts on the goal";
    EXPECT_EQ(animalsSeen, animals);
    EXPECT_EQ(game.Level().GetLevel(), level + 1);
}

} // namespace

// Level 4 has one animal to rescue and level 8 has two, so the second call also covers an animal
// that arrives after the first has been brought down.
TEST(LevelEndTest, ABossLevelIsWonByFreeingItsAnimalsAndBringingThemDown) {
    RescueAll(4, 1);
    RescueAll(8, 2);
}

// Another program held the save when the game started; it lets go during the level, and the
// level end writes what waited, so the won level is on the disk before the game closes.
TEST(LevelEndTest, ASaveHeldByAnotherProgramAtLaunchIsWrittenAtTheLevelEnd) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "orbit-level-end-XXXXXX").string();
    // mkdtemp replaces the six X characters in the string itself, so the directory's name can be
    // copied only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::string dir = pattern;
    const std::string file = dir + "/prefs.sqlite3";
    // Written before the lock is taken, so the save file exists and already counts as launched
    // before when the game finds it held.
    ASSERT_TRUE(engine::OpenPreferenceStore(dir)->SetInt(PlayerSaveState::FIRST_RUN_KEY, 1));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once; a plain BEGIN would take none until its
    // first statement, and the store would not find the file in use.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        std::shared_ptr<engine::PreferenceStore> store = engine::OpenPreferenceStore(dir);
        ASSERT_EQ(store->Status(), engine::PreferenceStatus::IN_USE);
        ScenarioGame game(Relaunch(store));
        ASSERT_TRUE(game.RunUntilPlaying());
        LeaveOnePieceToGo(game);
        game.Level().UpdateMovesLeft(1, false);
        // Closing the connection rolls back its open transaction and releases the lock. It has to
        // happen before the winning match, so that the level end can write.
        sqlite3_close(other);
        PlayAMatch(game);
        OrbitUI::SuccessWindow* success = game.Scene().ui->windowMissionSuccess;
        ASSERT_TRUE(game.RunUntil([&] { return success->IsOpen(); }, 1200));
        game.Tap(success->button->GetObject());
        ASSERT_TRUE(game.RunUntilPlaying());
        EXPECT_EQ(store->Status(), engine::PreferenceStatus::OK);
        // Read through a second store while the game is still running, so the value comes from the
        // disk and not from what the first store holds in memory.
        EXPECT_EQ(engine::OpenPreferenceStore(dir)->GetInt("level", -1), 1);
    }
    // Outside the block, so the game and its store have closed the file before the directory is
    // removed.
    std::filesystem::remove_all(dir);
}
