/*
 * Tests the rules of a level, then whole turns of play. The rule tests call the level or its
 * facade directly; the cycle tests run SetupFrontend, mostly StartGame, and then Update, in that
 * order. Turns wait in vbm->queue until Update plays them. Update then judges the level and waits
 * while a result window is open, so tests that look at a window start it on the RoutineRunner and
 * close the window themselves to let it finish.
 */
#include "LevelTestScene.h"
#include "engine/DebugLog.h"
#include "platform/AdService.h"
#include "save/PlayerProgressSaveState.h"
#include "shell/AdManager.h"

#include <gtest/gtest.h>

using level_test::LevelScene;
using level_test::Packets;

namespace {

// Returns a copy, so a home position taken before an animation stays fixed while the piece moves.
engine::Vector3 LocalOf(OrbitUI::Piece* piece) {
    return piece->GetTransform().LocalPosition();
}

} // namespace

TEST(LevelManagerTest, MovesAllowedGrowWithTheLevelAndFourPerAnimalOnBossLevels) {
    LevelScene s;
    EXPECT_EQ(s.level->GetMovesLeft(), 99) << "before the first front-end set-up";
    struct Case {
        int level;
        int moves;
    };
    // One move is added for every four levels, with the fraction cut off: level 10 gives 20 + 2.5,
    // so 22, and level 99 gives 20 + 24.75, so 44.
    for (const Case& c :
         {Case{0, 20}, Case{1, 20}, Case{3, 20}, Case{5, 21}, Case{10, 22}, Case{99, 44}}) {
        EXPECT_EQ(s.level->GetMovesAllowed(c.level), c.moves) << "level " << c.level;
    }
    s.level->bossManager->bossData.cagedGoalCount = 2;
    EXPECT_EQ(s.level->GetMovesAllowed(8), 22 + 8);
    // Single precision, truncated: 20.5 x 1.5 = 30.75.
    s.constants->GAME_MOVES_DIFFICULTY = 1.5f;
    // The two caged animals are still set, but level 2 is no boss level, so they add nothing here.
    EXPECT_EQ(s.level->GetMovesAllowed(2), 30);
}

TEST(LevelManagerTest, PointsPerRemovalStepAndTheScoreTheyAdd) {
    LevelScene s;
    // Indexed by the number of pieces. The rate per piece is 25 for one or two, drops to 10 for
    // three, then climbs: 4 x 15 = 60, 5 x 20 = 100, 6 x 25 = 150 and 7 x 25 = 175.
    const int points[] = {0, 25, 50, 30, 60, 100, 150, 175};
    for (int n = 0; n <= 7; ++n) {
        EXPECT_EQ(s.level->GetPoints(n), points[n]) << n << " pieces";
    }
    // Returns the points just added, not the total; 60 + 0 + 30 makes the 90 below, which is also
    // saved at once.
    EXPECT_EQ(s.level->AddToScore(4), 60);
    EXPECT_EQ(s.level->AddToScore(0), 0);
    EXPECT_EQ(s.level->AddToScore(3), 30);
    EXPECT_EQ(s.level->GetScore(), 90);
    EXPECT_EQ(PlayerProgressSaveState().GetScore(), 90);
}

TEST(LevelManagerTest, MovesLeftAreSetOrAddedAndShownAsText) {
    LevelScene s;
    // The flag chooses between setting and adding: false sets 12, then true with -1 leaves 11.
    s.level->UpdateMovesLeft(12, false);
    EXPECT_EQ(s.progress->textMovesLeft->GetText(), "12 moves left");
    s.level->UpdateMovesLeft(-1, true);
    EXPECT_EQ(s.level->GetMovesLeft(), 11);
    EXPECT_EQ(s.progress->textMovesLeft->GetText(), "11 moves left");
    EXPECT_FALSE(s.level->IsLevelFailed());
    s.level->UpdateMovesLeft(0, false);
    EXPECT_TRUE(s.level->IsLevelFailed());
}

TEST(LevelManagerTest, EveryTurnIsQueuedAsOneMoveEvenWithoutPackets) {
    LevelScene s;
    // Must be null here, or the hand-over two lines below would prove nothing.
    ASSERT_EQ(s.vbm->ueManager, nullptr);
    EXPECT_FALSE(s.level->ProcessBoardMove({}, s.Ux(), false));
    EXPECT_EQ(s.vbm->ueManager, s.Ux()) << "handed over when the board had none";
    const Packets packets = s.FirstValidSwap();
    ASSERT_FALSE(packets.empty());
    EXPECT_FALSE(s.facade->ProcessBoardMoves(packets, *s.Ux(), true));
    ASSERT_EQ(s.vbm->queue.size(), 2u);
    EXPECT_TRUE(s.vbm->queue[0].packets.empty());
    EXPECT_FALSE(s.vbm->queue[0].isBoosterMove);
    EXPECT_EQ(s.vbm->queue[1].packets.size(), packets.size());
    EXPECT_TRUE(s.vbm->queue[1].isBoosterMove);
}

TEST(LevelManagerTest, BossCountdownCountsOnlyRealTurnsOfABossLevelWithTheCageBroken) {
    LevelScene s;
    const Packets packets = s.FirstValidSwap();
    ASSERT_FALSE(packets.empty());
    BossManager& boss = *s.level->bossManager;
    boss.movesUntilNextThrow = 5;

    s.level->ProcessBoardMove(packets, s.Ux(), false);
    EXPECT_EQ(boss.movesUntilNextThrow, 5) << "level 0 has no boss";

    s.level->playerProgressManager->UpdateLevel(4, false);
    ASSERT_TRUE(s.level->IsBossLevel());
    s.level->ProcessBoardMove({}, s.Ux(), false);
    EXPECT_EQ(boss.movesUntilNextThrow, 5) << "an empty turn is no turn";
    s.level->ProcessBoardMove(packets, s.Ux(), false);
    EXPECT_EQ(boss.movesUntilNextThrow, 4);

    engine::SceneObject* cage = s.Scene().CreateObject("cage");
    // One entry in the dictionary is enough to hold the countdown, although level and packets are
    // the same as in the turn that counted.
    boss.cagesDictionary[{1, 6}] = cage;
    s.level->ProcessBoardMove(packets, s.Ux(), false);
    EXPECT_EQ(boss.movesUntilNextThrow, 4) << "a cage still stands";
}

TEST(LevelManagerTest, InvalidSwapPlaysThereAndBackWithInputOffMeanwhile) {
    LevelScene s;
    OrbitUI::Piece* a = s.board->GetPiece(2, 3);
    OrbitUI::Piece* b = s.board->GetPiece(3, 3);
    const engine::Vector3 aHome = LocalOf(a);
    const engine::Vector3 bHome = LocalOf(b);
    s.facade->AnimateInvalidSwap({2, 3}, {3, 3});
    s.engine->RunFrame();
    EXPECT_FALSE(s.InputOn());
    EXPECT_TRUE(s.vbm->IsAnimating());
    // Half-way: each stands where the other did.
    ASSERT_TRUE(s.RunUntil([&] { return (LocalOf(a) - bHome).Magnitude() < 0.5f; }, 120));
    // Checked in the same frame as the first piece, so the two must move in step.
    EXPECT_LT((LocalOf(b) - aHome).Magnitude(), 0.5f);
    EXPECT_FALSE(s.InputOn());
    // Input coming back marks the end of the return trip. Positions are sampled once per frame,
    // hence the tolerance of 0.5.
    ASSERT_TRUE(s.RunUntil([&] { return s.InputOn(); }, 120));
    EXPECT_LT((LocalOf(a) - aHome).Magnitude(), 0.5f);
    EXPECT_LT((LocalOf(b) - bHome).Magnitude(), 0.5f);
    EXPECT_FALSE(s.vbm->isExternalAnimationRunning);
    EXPECT_EQ(s.board->GetPiece(2, 3), a) << "nothing was swapped on the board";
}

TEST(LevelManagerTest, InvalidSwapOffTheBoardRestoresInputAtOnce) {
    LevelScene s;
    OrbitUI::Piece* a = s.board->GetPiece(6, 0);
    const engine::Vector3 home = LocalOf(a);
    // Index 7 is one past the last, 6, so there is no second piece to animate. The routine still
    // has to give input back.
    ASSERT_TRUE(s.Run(s.level->AnimateSwap({6, 0}, {7, 0}), 1));
    EXPECT_TRUE(s.InputOn());
    EXPECT_FALSE(s.vbm->isExternalAnimationRunning);
    EXPECT_EQ(LocalOf(a), home);
}

TEST(LevelManagerTest, LevelIsNotWonWhileTheSuccessWindowIsOpen) {
    LevelScene s;
    // Goals are made by hand because this test does not run SetupFrontend.
    s.level->goalManager->CreateGoals(0);
    ASSERT_FALSE(s.goals->goals.empty());
    EXPECT_FALSE(s.level->IsLevelWon());
    s.MeetGoals();
    EXPECT_TRUE(s.level->IsLevelWon());
    EXPECT_TRUE(s.facade->IsLevelWon());
    // The goals are still met; the open window alone turns the answer to false, which keeps one
    // win from being judged twice.
    s.success->Show();
    EXPECT_FALSE(s.level->IsLevelWon());
}

TEST(LevelManagerTest, FrontEndReadsTheSavedLevelAndScoreAndSetsTheLevelUp) {
    {
        // The inner scope ends this scene before the second one is built with its own saved
        // values.
        LevelScene s;
        ASSERT_TRUE(s.Run(s.level->SetupFrontend()));
        EXPECT_EQ(s.level->GetLevel(), 0) << "nothing saved: a new player";
        EXPECT_EQ(s.level->GetScore(), 0);
        EXPECT_EQ(s.level->GetMovesLeft(), 20);
        EXPECT_FALSE(s.goals->goals.empty());
        EXPECT_EQ(s.vbm->ueManager, s.Ux());
    }
    LevelScene s(false);
    PlayerProgressSaveState saved;
    saved.SaveLevel(3);
    saved.SaveScore(480);
    s.MakeLevel();
    ASSERT_TRUE(s.Run(s.level->SetupFrontend()));
    EXPECT_EQ(s.level->GetLevel(), 3);
    EXPECT_EQ(s.level->GetScore(), 480);
    EXPECT_EQ(s.facade->GetLevel(), 3);
    EXPECT_EQ(s.progress->textMovesLeft->GetText(), "20 moves left");
}

TEST(LevelManagerTest, NegativeSavedValuesLeaveLevelAndScore) {
    LevelScene s(false);
    PlayerProgressSaveState saved;
    saved.SaveLevel(-5);
    saved.SaveScore(-1);
    s.MakeLevel();
    // Values other than the starting 0, so that keeping them can be told apart from a reset.
    s.level->playerProgressManager->UpdateLevel(2, false);
    s.level->playerProgressManager->UpdateScore(70, false);
    // Saved again so that SetupFrontend is sure to read the negatives, whatever the calls in
    // between did to the save.
    saved.SaveLevel(-5);
    saved.SaveScore(-1);
    ASSERT_TRUE(s.Run(s.level->SetupFrontend()));
    EXPECT_EQ(s.level->GetLevel(), 2);
    EXPECT_EQ(s.level->GetScore(), 70);
}

TEST(LevelManagerTest, GameStartTakesTheSnapshotARestartReturnsTo) {
    LevelScene s;
    ASSERT_TRUE(s.Run(s.level->SetupFrontend()));
    // Scored before StartGame, so these 100 points belong to the snapshot. Points made after it
    // are what a restart takes away.
    s.level->AddToScore(5);
    ASSERT_TRUE(s.Run(s.level->StartGame()));
    const LevelManagerState& snapshot = *s.level->currentLevelState;
    EXPECT_EQ(snapshot.level, 0);
    EXPECT_EQ(snapshot.score, 100);
    EXPECT_EQ(snapshot.movesLeft, 20);
}

TEST(LevelManagerTest, OutOfMovesRestartsTheLevelFromItsSnapshot) {
    LevelScene s;
    ASSERT_TRUE(s.Run(s.level->SetupFrontend()));
    ASSERT_TRUE(s.Run(s.level->StartGame()));
    s.level->AddToScore(4);
    s.level->UpdateMovesLeft(0, false);

    engine::RoutineRunner& runner = engine::RoutineRunner::Default();
    // The cycle cannot end until the window is closed, so it is started here and polled instead of
    // being run to its end.
    const engine::RoutineHandle cycle = runner.Start(s.level->Update());
    ASSERT_TRUE(s.RunUntil([&] { return s.failed->IsOpen(); }, 200));
    EXPECT_EQ(s.failed->text->GetText(), "Ran out of moves!");
    EXPECT_FALSE(s.success->IsOpen());
    // The window keeps input on so that it can be closed.
    s.facade->SetInputActive(false);
    s.engine->RunFrames(2);
    EXPECT_TRUE(s.InputOn());
    s.failed->Close();
    ASSERT_TRUE(s.RunUntil([&] { return !runner.IsRunning(cycle); }, 600));

    EXPECT_EQ(s.level->GetLevel(), 0);
    EXPECT_EQ(s.level->GetScore(), 0) << "the failed attempt's points are lost";
    EXPECT_EQ(s.level->GetMovesLeft(), 20);
    ASSERT_EQ(s.vbm->queue.size(), 1u) << "the shuffle waits for the next cycle";
    EXPECT_FALSE(s.vbm->queue.front().packets.empty());
    // This second cycle plays the shuffle that the restart queued.
    ASSERT_TRUE(s.Run(s.level->Update()));
    EXPECT_EQ(s.level->GetMovesLeft(), 20) << "the level's own shuffle costs no move";
}

TEST(LevelManagerTest, GoalsMetOnTheLastMoveWinAndAdvanceTheLevel) {
    LevelScene s;
    ASSERT_TRUE(s.Run(s.level->SetupFrontend()));
    ASSERT_TRUE(s.Run(s.level->StartGame()));
    // Both outcomes now hold: no moves are left and the goals are met. The win has to be judged
    // first.
    s.level->UpdateMovesLeft(0, false);
    s.MeetGoals();

    engine::RoutineRunner& runner = engine::RoutineRunner::Default();
    const engine::RoutineHandle cycle = runner.Start(s.level->Update());
    ASSERT_TRUE(s.RunUntil([&] { return s.success->IsOpen(); }, 1200));
    EXPECT_FALSE(s.failed->IsOpen());
    // The level has already advanced while the window for the finished one is still open.
    EXPECT_EQ(s.level->GetLevel(), 1);
    EXPECT_FALSE(s.level->IsLevelWon()) << "the open window holds the judgement";
    EXPECT_EQ(s.success->score->GetText(), std::to_string(s.level->GetScore()));
    s.success->Close();
    ASSERT_TRUE(s.RunUntil([&] { return !runner.IsRunning(cycle); }, 600));

    EXPECT_EQ(s.level->GetLevel(), 1);
    EXPECT_EQ(PlayerProgressSaveState().GetLevel(), 1);
    EXPECT_EQ(s.level->GetMovesLeft(), 20);
    EXPECT_FALSE(s.level->IsLevelWon()) << "the new level's goals are fresh";
    EXPECT_EQ(s.level->currentLevelState->level, 1);
    ASSERT_EQ(s.vbm->queue.size(), 1u);
    EXPECT_FALSE(s.vbm->queue.front().packets.empty()) << "the next level starts shuffled";
}

TEST(LevelManagerTest, AQuietCycleJudgesNothing) {
    LevelScene s;
    ASSERT_TRUE(s.Run(s.level->SetupFrontend()));
    ASSERT_TRUE(s.Run(s.level->Update(), 10));
    EXPECT_FALSE(s.failed->IsOpen());
    EXPECT_FALSE(s.success->IsOpen());
    EXPECT_EQ(s.level->GetMovesLeft(), 20);
}

TEST(LevelManagerTest, ACycleTakesOneMoveForAPlayedSwapAndNoneForAnEmptyOne) {
    LevelScene s;
    ASSERT_TRUE(s.Run(s.level->SetupFrontend()));
    ASSERT_TRUE(s.Run(s.level->StartGame()));
    // An empty turn is queued and played like any other, but it costs no move and scores nothing.
    s.level->ProcessBoardMove({}, s.Ux(), false);
    ASSERT_TRUE(s.Run(s.level->Update()));
    EXPECT_EQ(s.level->GetMovesLeft(), 20);
    EXPECT_EQ(s.level->GetScore(), 0);

    const Packets packets = s.FirstValidSwap();
    ASSERT_FALSE(packets.empty());
    s.facade->ProcessBoardMoves(packets, *s.Ux(), false);
    ASSERT_TRUE(s.Run(s.level->Update()));
    EXPECT_EQ(s.level->GetMovesLeft(), 19);
    EXPECT_EQ(s.progress->textMovesLeft->GetText(), "19 moves left");
    // Only the sign is checked, because the score depends on how many pieces the swap removes.
    EXPECT_GT(s.level->GetScore(), 0);
    EXPECT_TRUE(s.InputOn());
    EXPECT_TRUE(s.vbm->queue.empty());
}

TEST(LevelManagerTest, AWinThatIsDueAnAdShowsTheInterstitialAndPlayGoesOn) {
    LevelScene s;
    HouseAdService house;
    // Replaces the service for the whole program, so it must be set back at the end, before house
    // goes out of scope.
    AdService::Use(&house);
    house.Initialize("test-game", true);
    house.Load(AdManager::INTERSTITIAL_PLACEMENT);
    int closed = 0;
    house.onInterstitialClosed = [&closed] { ++closed; };
    // Every level is a multiple of 1, so this win is due an ad whichever level is tested.
    s.constants->AD_FREQUENCY = 1;
    ASSERT_TRUE(s.Run(s.level->SetupFrontend()));
    ASSERT_TRUE(s.Run(s.level->StartGame()));
    s.MeetGoals();

    engine::RoutineRunner& runner = engine::RoutineRunner::Default();
    const engine::RoutineHandle cycle = runner.Start(s.level->Update());
    ASSERT_TRUE(s.RunUntil([&] { return s.success->IsOpen(); }, 1200));
    EXPECT_EQ(house.shownCount, 0) << "the ad comes after the window";
    s.success->Close();
    ASSERT_TRUE(s.RunUntil([&] { return !runner.IsRunning(cycle); }, 600));
    EXPECT_EQ(house.shownCount, 1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(s.level->GetLevel(), 1);
    AdService::Use(nullptr);
}
