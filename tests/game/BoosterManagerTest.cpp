/*
 * Follows boosters from matched shapes to rewards, through the fly-in to the tray, and on to the
 * saved counts. A reward is worked out at once, but the tray and the save change only after frames
 * have run and the flying picture has landed. Counts are stored under "booster" plus the type id,
 * so the tests compare the tray's entries with what a fresh read of the save returns. The last
 * test removes the tray first and checks that the manager leaves the save alone.
 */
#include "LevelTestScene.h"
#include "engine/DebugLog.h"
#include "engine/ui/Image.h"
#include "save/BoosterSaveState.h"
#include "save/PlayerSaveState.h"

#include <gtest/gtest.h>

using level_test::LevelScene;

namespace {

int Saved(const std::string& key) {
    // A new save state is made for each read, so the result is what was stored rather than a
    // tray's count. A key that was never saved reads as a negative number, which tells it apart
    // from a saved 0.
    return PlayerSaveState().GetInt(key);
}

/// Three pieces of the board's bottom row from column `first`.
std::vector<OrbitUI::Piece*> Run3(const LevelScene& s, int first, int row) {
    // Run3(s, 3, 2) gives cells (3, 2), (4, 2) and (5, 2). The first column can be at most 4,
    // since GetPiece returns null beyond column 6.
    return {s.board->GetPiece(first, row), s.board->GetPiece(first + 1, row),
            s.board->GetPiece(first + 2, row)};
}

} // namespace

TEST(BoosterManagerTest, MatchShapesEarnBoostersInTableOrder) {
    using B = BoosterType;
    struct Case {
        std::vector<MatchType> shapes;
        std::vector<B> boosters;
        std::vector<int> rarities;
    };
    // Boosters and rarities are parallel lists, one rarity per booster. Rewards follow the order
    // of the shapes: in the last row VERTICAL_4 comes first and gives COL, THREE adds nothing, and
    // HORIZONTAL_4 then gives ROW.
    const Case cases[] = {
        {{MatchType::THREE}, {}, {}},
        {{MatchType::L_5}, {}, {}},
        {{MatchType::HORIZONTAL_4}, {B::ROW}, {0}},
        {{MatchType::HORIZONTAL_5}, {B::ROW, B::ROW}, {20, 20}},
        {{MatchType::VERTICAL_4}, {B::COL}, {0}},
        {{MatchType::VERTICAL_5}, {B::COL, B::COL}, {30, 30}},
        {{MatchType::T_5}, {B::ALL_OF_TYPE}, {40}},
        {{MatchType::T_6}, {B::ALL_OF_TYPE, B::ALL_OF_TYPE}, {50, 50}},
        {{MatchType::T_7}, {B::ROW, B::COL, B::COL, B::ALL_OF_TYPE}, {100, 100, 100, 100}},
        {{MatchType::VERTICAL_4, MatchType::THREE, MatchType::HORIZONTAL_4},
         {B::COL, B::ROW},
         {0, 0}},
    };
    for (const Case& c : cases) {
        const BoosterReward reward = BoosterManager::MakeReward(c.shapes);
        EXPECT_EQ(reward.boosters, c.boosters) << static_cast<int>(c.shapes.front());
        EXPECT_EQ(reward.rarities, c.rarities) << static_cast<int>(c.shapes.front());
    }
}

TEST(BoosterManagerTest, OnlyShapedMatchesOfAPlayerMoveEarnAReward) {
    LevelScene s;
    const std::vector<std::vector<OrbitUI::Piece*>> matches = {Run3(s, 0, 0), Run3(s, 3, 2)};
    // Plain threes earn nothing even in a player's move; the next call has a shape that would earn
    // one, but its last argument marks the removal as a booster's.
    EXPECT_FALSE(s.level->RewardBoosters(matches, {MatchType::THREE, MatchType::THREE}, false));
    EXPECT_FALSE(s.level->RewardBoosters(matches, {MatchType::THREE, MatchType::VERTICAL_4}, true))
        << "a booster's own removal earns nothing";
    EXPECT_TRUE(s.tray->boosters.empty());
}

TEST(BoosterManagerTest, EarnedBoosterFliesFromTheFirstMatchAndJoinsTheTrayCountingOne) {
    LevelScene s;
    const std::vector<std::vector<OrbitUI::Piece*>> matches = {Run3(s, 0, 0), Run3(s, 3, 2)};
    const auto reward =
        s.level->RewardBoosters(matches, {MatchType::THREE, MatchType::VERTICAL_4}, false);
    ASSERT_TRUE(reward);
    EXPECT_EQ(reward->boosters, std::vector<BoosterType>{BoosterType::COL});
    // The second match earned the booster, yet the centre comes from the first: cells (0, 0) to
    // (2, 0), whose middle piece is at (1, 0).
    const engine::Vector3 middle = s.board->GetPiece(1, 0)->GetTransform().Position();
    EXPECT_LT((reward->centerIndexOfMatch - middle).Magnitude(), 0.01f);
    EXPECT_EQ(s.tray->Find(1), nullptr) << "counted only once it arrives";

    // Enough frames for the flight to end; only the arrival adds the booster to the tray and saves
    // it.
    s.engine->RunFrames(30);
    OrbitUI::Booster* col = s.tray->Find(1);
    ASSERT_NE(col, nullptr);
    EXPECT_EQ(col->count, 1);
    EXPECT_EQ(col->textAmount->GetText(), "x 1");
    EXPECT_EQ(Saved("booster1"), 1);
    EXPECT_EQ(s.tray->boosters.size(), 1u);
    EXPECT_FALSE(col->imageGreyOut->GetObject().ActiveSelf());
    // The flying copy is gone and was never a usable booster.
    EXPECT_EQ(s.Scene().FindObjectsOfType<OrbitUI::Booster>(true).size(), 1u);

    // The next fly-in shows the first one's picture again instead of building another.
    const size_t images = s.Scene().FindObjectsOfType<engine::Image>(true).size();
    // Passing true also counts inactive images and false only active ones. A reused picture leaves
    // the first number unchanged while the second rises during the flight and falls back after it.
    const size_t shown = s.Scene().FindObjectsOfType<engine::Image>(false).size();
    ASSERT_TRUE(s.level->RewardBoosters(matches, {MatchType::THREE, MatchType::VERTICAL_4}, false));
    // Two frames are few enough to catch the picture still in the air.
    s.engine->RunFrames(2);
    EXPECT_EQ(s.Scene().FindObjectsOfType<engine::Image>(true).size(), images);
    EXPECT_GT(s.Scene().FindObjectsOfType<engine::Image>(false).size(), shown) << "it flies";
    s.engine->RunFrames(30);
    EXPECT_EQ(col->count, 2);
    EXPECT_EQ(s.Scene().FindObjectsOfType<engine::Image>(false).size(), shown);
}

TEST(BoosterManagerTest, TrayIsFilledOnceFromTheSavedCounts) {
    {
        // The inner block destroys this scene before the next one is set up.
        LevelScene s;
        s.level->boosterManager->CreateBoosters();
        EXPECT_TRUE(s.tray->boosters.empty()) << "a new player has no boosters";
    }
    // The level is held back so that the counts are in the save before MakeLevel creates the level
    // that reads them.
    LevelScene s(false);
    PlayerSaveState save;
    save.SaveInt("booster0", 2);
    save.SaveInt("booster2", 5);
    s.MakeLevel();
    s.level->boosterManager->CreateBoosters();
    // The repeated call must neither add entries nor double the counts: they stay at 2 and 5, and
    // type 1, which has no saved count, gets no entry.
    s.level->boosterManager->CreateBoosters();
    ASSERT_EQ(s.tray->boosters.size(), 2u);
    EXPECT_EQ(s.tray->boosters[0]->typeID, 0);
    EXPECT_EQ(s.tray->boosters[0]->count, 2);
    EXPECT_EQ(s.tray->boosters[1]->typeID, 2);
    EXPECT_EQ(s.tray->boosters[1]->count, 5);
    EXPECT_EQ(s.tray->Find(1), nullptr);
    EXPECT_EQ(s.tray->boosters[1]->GetObject().Name(), "Booster id:2");
}

TEST(BoosterManagerTest, AbsoluteCountsAreShownButOnlyChangesAreSaved) {
    LevelScene s;
    // The last argument selects the meaning of the number: false sets the count to 3, true adds to
    // it. Adding -3 then gives 0, and that resulting count is saved, not the change.
    s.facade->UpdateBooster(0, 3, false);
    OrbitUI::Booster* row = s.tray->Find(0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->count, 3);
    EXPECT_LT(Saved("booster0"), 0) << "an absolute count is not saved";
    s.facade->UpdateBooster(0, -3, true);
    EXPECT_EQ(row->count, 0);
    EXPECT_EQ(Saved("booster0"), 0);
    EXPECT_TRUE(row->imageGreyOut->GetObject().ActiveSelf()) << "none left";

    // Switching boosters on leaves an empty one grey.
    s.tray->SetBoostersActive(false);
    s.tray->SetBoostersActive(true);
    EXPECT_TRUE(row->isBoosterActive);
    EXPECT_TRUE(row->imageGreyOut->GetObject().ActiveSelf());
    // With a count of 1 the grey cover depends only on whether the booster is active, which the
    // two switches below show in turn.
    row->Add(1, true);
    s.tray->SetBoosterActive(0, false);
    EXPECT_TRUE(row->imageGreyOut->GetObject().ActiveSelf());
    s.tray->SetBoosterActive(0, true);
    EXPECT_FALSE(row->imageGreyOut->GetObject().ActiveSelf());
}

TEST(BoosterManagerTest, ATrayDestroyedBeforeTheLevelManagerIsNeverTouchedAgain) {
    LevelScene s;
    s.facade->UpdateBooster(0, 2, true);
    ASSERT_EQ(Saved("booster0"), 2);
    // The scene goes first, as it does when the game shuts down.
    s.tray->GetObject().DestroyImmediate();
    // The scene's own pointer and the UI's link are cleared too, since both referred to the
    // destroyed tray.
    s.tray = nullptr;
    s.ui->boosterContainer = nullptr;

    // The log is emptied first, so the message found below must come from the AddToBooster call.
    engine::DebugLog::ClearRing();
    BoosterManager& boosters = *s.level->boosterManager;
    boosters.AddToBooster(1, 1, true);
    EXPECT_TRUE(engine::DebugLog::Contains("no booster tray"));
    boosters.CreateBoosters();
    boosters.SetBoostersActive(false);
    // Saving without a tray must write nothing: booster0 keeps its 2, and booster1 stays unsaved
    // despite the attempt to add one.
    boosters.boosterSaveState->SaveAll();
    EXPECT_EQ(Saved("booster0"), 2) << "a tray that is gone saves nothing over the counts";
    EXPECT_LT(Saved("booster1"), 0);
    // Destroying the level here runs its teardown inside the test, with the tray already gone.
    s.level.reset();
}
