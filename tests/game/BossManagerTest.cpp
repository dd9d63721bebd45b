/*
 * Checks when a boss level comes round, how many animals it asks for, and how cages are thrown,
 * kept and removed, using the BossManager owned by the level in a LevelScene. The first tests call
 * its queries directly or plant objects in cagesDictionary, the map of standing cages that the
 * throw and break checks depend on. The last two set the level number through
 * playerProgressManager and then go through ResetBossUI or RunLevel. A full battle has a fixed
 * order: RunLevel waits for the menu to close and queues the boss board, then Update plays that
 * back and the cage is thrown.
 */
#include "LevelTestScene.h"
#include "background/BackgroundScene.h"

#include <gtest/gtest.h>

using level_test::LevelScene;

// A positive frequency n makes multiples of n boss levels, -1 makes them all so from level 2, and
// 0 makes none. Level 0 divides evenly by 4 yet must stay normal, which is why the lower bound has
// its own cases.
TEST(BossManagerTest, BossLevelsFollowTheFrequencyFromLevelTwoOn) {
    LevelScene s;
    const BossManager& boss = *s.level->bossManager;
    struct Case {
        int frequency;
        int level;
        bool isBoss;
    };
    for (const Case& c : {Case{4, 0, false}, Case{4, 1, false}, Case{4, 2, false}, Case{4, 4, true},
                          Case{4, 6, false}, Case{4, 8, true}, Case{4, 12, true},
                          Case{-1, 1, false}, Case{-1, 2, true}, Case{-1, 7, true},
                          Case{0, 4, false}, Case{0, 0, false}, Case{3, 3, true}}) {
        // Changed after the manager was built, so IsBossLevel has to read the constant on each
        // call: level 4 is a boss level at frequency 4 and not at 0.
        s.constants->BOSS_FREQUENCY.x = c.frequency;
        EXPECT_EQ(boss.IsBossLevel(c.level), c.isBoss)
            << "frequency " << c.frequency << " level " << c.level;
    }
}

// The count starts at 1 on level 4 and steps up at 8, 36, 64 and 92, so the steps are 28 apart but
// offset by 8. The table pairs each step with the boss level just before the next one, for example
// 36 and 60 both giving 3.
TEST(BossManagerTest, AnimalsToFreeGrowEveryTwentyEightLevels) {
    LevelScene s;
    struct Case {
        int level;
        int count;
    };
    for (const Case& c : {Case{4, 1}, Case{8, 2}, Case{32, 2}, Case{36, 3}, Case{60, 3},
                          Case{64, 4}, Case{88, 4}, Case{92, 5}, Case{116, 5}}) {
        const BossLevelData data = s.level->bossManager->GetBossLevelData(c.level);
        EXPECT_EQ(data.cagedGoalCount, c.count) << "level " << c.level;
        EXPECT_EQ(data.typeToCage, 7);
    }
    EXPECT_EQ(s.level->bossManager->GetBossLevelData(4).cageStartPosition, (CellIndex{1, 6}));
    EXPECT_TRUE(s.level->bossManager->GetBossLevelData(5).isTutorialRequest);
    EXPECT_FALSE(s.level->bossManager->GetBossLevelData(8).isTutorialRequest);
}

TEST(BossManagerTest, NoCageIsThrownWhileOneStandsTheCountdownRunsOrNoAnimalIsFree) {
    LevelScene s;
    BossManager& boss = *s.level->bossManager;
    // With the countdown already at zero, only the lack of an animal can hold the throw back.
    boss.movesUntilNextThrow = 0;
    EXPECT_FALSE(boss.ShouldThrowCage()) << "a normal board has no animal to cage";
    EXPECT_TRUE(boss.possiblePlacesToCage.empty());

    // The map entry alone makes a cage count as standing; the object needs no cage parts.
    boss.cagesDictionary[{1, 6}] = s.Scene().CreateObject("cage");
    EXPECT_FALSE(boss.IsCageBroken());
    EXPECT_FALSE(boss.ShouldThrowCage());
    boss.cageChallengeMode = 2;
    EXPECT_FALSE(boss.ShouldThrowCage());
}

TEST(BossManagerTest, PopCageHandsOverTheCageAtACellOnce) {
    LevelScene s;
    BossManager& boss = *s.level->bossManager;
    // Asking for a cell without a cage must not add an empty entry to the map, or IsCageBroken
    // would take it for a standing cage.
    EXPECT_EQ(boss.PopCage({2, 2}), nullptr);
    EXPECT_TRUE(boss.cagesDictionary.empty());
    engine::SceneObject* cage = s.Scene().CreateObject("cage");
    boss.cagesDictionary[{2, 2}] = cage;
    EXPECT_EQ(boss.PopCage({3, 2}), nullptr);
    EXPECT_EQ(boss.PopCage({2, 2}), cage);
    EXPECT_EQ(boss.PopCage({2, 2}), nullptr);
    EXPECT_TRUE(boss.IsCageBroken());
    EXPECT_EQ(BossManager::Instance, &boss);
}

TEST(BossManagerTest, ANormalLevelShowsTheBackgroundAndABossLevelTheBoss) {
    // Passing false leaves the level unbuilt, so the background is already on the UI when
    // MakeLevel runs.
    LevelScene s(false);
    engine::SceneObject* bg = s.AddBox("bg_scene", 0, 0, 1080, 1920);
    s.ui->backgroundScene = bg->AddComponent<OrbitUI::SpaceBackgroundScene>();
    s.MakeLevel();
    s.level->playerProgressManager->UpdateLevel(4, false);
    s.level->ResetBossUI();
    EXPECT_TRUE(s.boss->GetObject().ActiveSelf());
    EXPECT_FALSE(bg->ActiveSelf());
    EXPECT_TRUE(s.level->bossManager->isRunning);

    s.level->playerProgressManager->UpdateLevel(5, false);
    // A leftover countdown, to show that going to a normal level clears it to 0.
    s.level->bossManager->movesUntilNextThrow = 7;
    s.level->ResetBossUI();
    EXPECT_FALSE(s.boss->GetObject().ActiveSelf());
    EXPECT_TRUE(bg->ActiveSelf());
    EXPECT_FALSE(s.level->bossManager->isRunning);
    EXPECT_EQ(s.level->bossManager->movesUntilNextThrow, 0);
    // A normal level's battle set-up returns at once and queues nothing.
    EXPECT_TRUE(s.Run(s.level->RunBossBattle(5), 1));
    EXPECT_TRUE(s.vbm->queue.empty());
}

TEST(BossManagerTest, ABossLevelSetsUpItsBoardThenThrowsACageOntoAnAnimal) {
    LevelScene s;
    s.level->playerProgressManager->UpdateLevel(4, false);
    engine::RoutineRunner& runner = engine::RoutineRunner::Default();
    // Started rather than run to its end, because the routine cannot finish until isMenuClosing is
    // set below.
    const engine::RoutineHandle run = runner.Start(s.level->RunLevel());
    s.engine->RunFrames(30);
    EXPECT_TRUE(runner.IsRunning(run)) << "the battle waits for the main menu to close";
    EXPECT_FALSE(s.level->bossManager->isInitialized);
    s.facade->isMenuClosing = true;
    ASSERT_TRUE(s.RunUntil([&] { return !runner.IsRunning(run); }, 600));
    BossManager& boss = *s.level->bossManager;
    EXPECT_TRUE(boss.isInitialized);
    EXPECT_TRUE(s.boss->GetObject().ActiveSelf());
    EXPECT_EQ(boss.bossData.cagedGoalCount, 1);
    // The 21 ordinary moves plus 4 for the single animal of level 4 give 25.
    EXPECT_EQ(s.level->GetMovesLeft(), 21 + 4) << "four extra moves per animal";
    ASSERT_EQ(s.vbm->queue.size(), 1u) << "the boss board waits for the next cycle";

    // The cycle plays the set-up back (at no cost), then the boss throws.
    ASSERT_TRUE(s.Run(s.level->Update()));
    EXPECT_EQ(s.level->GetMovesLeft(), 25);
    ASSERT_EQ(boss.cagesDictionary.size(), 1u);
    const BossManager::Cell cell = boss.cagesDictionary.begin()->first;
    EXPECT_EQ(s.board->GetPiece(cell[0], cell[1])->imageType, 7) << "the cage sits on an animal";
    EXPECT_EQ(boss.movesUntilNextThrow, 99999);
    EXPECT_TRUE(s.InputOn());
    EXPECT_TRUE(boss.possiblePlacesToCage.empty());
    engine::SceneObject* cage = boss.cagesDictionary.begin()->second;
    EXPECT_EQ(cage->Parent(), &s.board->GetObject());
    // Centred on the piece as drawn, whatever the piece's pivot.
    engine::Vector3 piece{0, 0, 0};
    // The mean of the four corners is the drawn centre; the transform's position would be the
    // pivot, which may lie elsewhere. Corners at x 0, 0, 100 and 100 give 50.
    for (const engine::Vector3& corner :
         s.board->GetPiece(cell[0], cell[1])->GetRectTransform()->WorldCorners()) {
        piece = piece + corner * 0.25f;
    }
    EXPECT_LT((cage->GetTransform().Position() - piece).Magnitude(), 0.5f);

    // No second cage while this one stands, however the countdown reads.
    boss.movesUntilNextThrow = 0;
    ASSERT_TRUE(s.Run(s.level->Update()));
    EXPECT_EQ(boss.cagesDictionary.size(), 1u);

    // Leaving for a normal level takes the boss and its cages away.
    s.level->playerProgressManager->UpdateLevel(5, false);
    s.level->ResetBossUI();
    s.engine->RunFrames(1);
    EXPECT_TRUE(boss.cagesDictionary.empty());
    EXPECT_FALSE(s.boss->GetObject().ActiveSelf());
}
