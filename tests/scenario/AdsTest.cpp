// The house ads in the running game: the banner at the top once it is ready, the card after the
// win that reaches an ad level, closed with its button, and the boosters it gives.

#include "BossPlay.h"
#include "ScenarioGame.h"

#include "content/AdViews.h"
#include "debug/DebugSettingsManager.h"
#include "engine/DebugLog.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "level/BossManager.h"
#include "level/LevelManager.h"
#include "platform/AdService.h"
#include "presentation/BoosterContainer.h"
#include "presentation/Goal.h"
#include "presentation/GoalsContainer.h"
#include "progress/PlayerProgress.h"
#include "progress/PlayerProgressManager.h"
#include "save/PlayerSaveState.h"
#include "shell/AdManager.h"
#include "shell/OrbitAPI.h"
#include "stage/GameUI.h"
#include "ui/OrbitWindow.h"

#include <gtest/gtest.h>

#include <array>

using scenario::ScenarioGame;

namespace {

// Each test completes the options before it builds its ScenarioGame from them; the game's store
// stays reachable through them for checking what was saved.
class AdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The ring is shared by the tests of the process. It is made large so that a long run does
        // not push out the lines looked for, and cleared so that lines of an earlier test are not
        // found.
        engine::DebugLog::SetRingCapacity(20000);
        engine::DebugLog::ClearRing();
        options.speed = 0;
    }
    static std::array<int, 3> Boosters(const ScenarioGame& game) {
        std::array<int, 3> counts{};
        for (int kind = 0; kind < 3; ++kind) {
            // A booster that is not in the container counts as 0, so the first one given still
            // shows as a rise of one.
            const OrbitUI::Booster* booster = game.Scene().ui->boosterContainer->Find(kind);
            counts[static_cast<size_t>(kind)] = booster ? booster->count : 0;
        }
        return counts;
    }
    /// Closes the card with its button: one more booster of each kind, shown and saved.
    void CloseTheCardForItsReward(ScenarioGame& game) {
        // The card must be showing when this is called. The counts are read before the tap because
        // the reward comes with the closing.
        const std::array<int, 3> before = Boosters(game);
        game.Tap(game.Scene().ads->close->GetObject());
        game.Frames(2);
        EXPECT_FALSE(game.Scene().ads->CardShowing());
        EXPECT_TRUE(engine::DebugLog::Contains("Interstitial ad has been closed."));
        const std::array<int, 3> after = Boosters(game);
        for (int kind = 0; kind < 3; ++kind) {
            EXPECT_EQ(after[static_cast<size_t>(kind)], before[static_cast<size_t>(kind)] + 1)
                << kind;
            // The store is compared with the count on the screen, under the keys booster0 to
            // booster2, so a reward that is shown but not saved fails here.
            EXPECT_EQ(options.store->GetInt("booster" + std::to_string(kind)),
                      after[static_cast<size_t>(kind)])
                << kind;
        }
    }
    ScenarioGame::Options options;
};

} // namespace

TEST_F(AdsTest, TheBannerShowsAtTheTopAndTheProgressPanelMovesBelowIt) {
    ScenarioGame game(options);
    ASSERT_TRUE(game.RunUntilPlaying());
    const content::HouseAdView& ads = *game.Scene().ads;
    ASSERT_TRUE(game.RunUntil([&] { return ads.BannerShowing(); }, 60));
    EXPECT_EQ(HouseAdService::House().Position(), BannerPosition::TOP_CENTER);
    const engine::RectTransform* panel = game.Scene().progress->GetObject().GetRectTransform();
    EXPECT_FLOAT_EQ(panel->AnchoredPosition().y, -193.0f);
    // The banner's strip ends above the panel.
    const float bannerBottom = ads.banner->GetRectTransform()->WorldCorners()[0].y;
    const float panelTop = panel->WorldCorners()[1].y;
    EXPECT_GE(bannerBottom, panelTop);
}

TEST_F(AdsTest, WithoutAdsNoBannerShows) {
    // Set before the game is built, so the switch is already off during start-up.
    options.switches = [](DebugSettings& d) { d.ALLOW_ADS = false; };
    ScenarioGame game(options);
    ASSERT_TRUE(game.RunUntilPlaying());
    // As many frames as the banner is given to appear in the test with ads, so its absence here
    // means something.
    game.Frames(60);
    EXPECT_FALSE(game.Scene().ads->BannerShowing());
    EXPECT_FALSE(HouseAdService::House().IsBannerLoaded());
}

TEST_F(AdsTest, TheCardAfterTheWinThatReachesLevelTwentyOneGivesOneBoosterOfEachKind) {
    // The saved values go in before the game is built, because it takes its level from the store
    // at start-up.
    options.store->SetInt("level", 20);
    options.store->SetInt(PlayerSaveState::FIRST_RUN_KEY, 1);
    ScenarioGame game(options);
    ASSERT_TRUE(game.RunUntilPlaying());
    // The win itself, as the level flow sees it.
    game.Api().levelManager->playerProgressManager->UpdateLevel(21, false);
    // The ad is a routine, so it runs only once it has been started; the next frame then shows the
    // card.
    game.Api().StartRoutine(AdManager::ShowInterstitialAd());
    const content::HouseAdView& ads = *game.Scene().ads;
    game.Frames(1);
    ASSERT_TRUE(ads.CardShowing());
    EXPECT_TRUE(engine::DebugLog::Contains("Showing interstital video"));
    // The card takes the touches meant for the board.
    game.Frames(30);
    // The card does not close by itself, however long it is left: only its button ends it.
    EXPECT_TRUE(ads.CardShowing());
    CloseTheCardForItsReward(game);
    // Loaded again for the next one half a minute later.
    EXPECT_FALSE(HouseAdService::House().IsReady(AdManager::INTERSTITIAL_PLACEMENT));
    // Half a minute with a margin of 1.5 seconds, counted from now and not from the start of the
    // game.
    game.RunUntilSecond(engine::Time::RealtimeSinceStartup() + 31.5);
    EXPECT_TRUE(engine::DebugLog::Contains("Loading interstital video"));
    EXPECT_TRUE(HouseAdService::House().IsReady(AdManager::INTERSTITIAL_PLACEMENT));
}

// Level 20 is a boss level, and its win brings the player to level 21, where the card is due.
TEST_F(AdsTest,
       TheWinOfLevelTwentyEndsInTheCardWhoseCloseButtonGivesTheRewardAsLevelTwentyOneStarts) {
    options.store->SetInt("level", 20);
    options.store->SetInt(PlayerSaveState::FIRST_RUN_KEY, 1);
    ScenarioGame game(options);
    ASSERT_TRUE(game.RunUntilPlaying());
    LevelManager& level = game.Level();
    ASSERT_TRUE(level.IsBossLevel());
    BossManager& boss = *level.bossManager;
    // The cages come some time after play begins. Without this wait the first swipe would be
    // chosen as if the animal were already free.
    ASSERT_TRUE(game.RunUntil([&] { return !boss.cagesDictionary.empty(); }, 1200));
    ASSERT_TRUE(game.RunUntilIdle());
    // One animal brought down wins it.
    const std::string animalGoal = game.Scene().ui->goalsContainer->goals.at(0)->id;
    // Target and goal are both cut to one animal, and the moves are raised so that the level does
    // not run out of them while the cage is being broken.
    level.UpdateGoalBackendTarget(animalGoal, 1, false);
    level.UpdateGoal(animalGoal, 1, false);
    level.UpdateMovesLeft(99, false);

    const content::HouseAdView& ads = *game.Scene().ads;
    OrbitUI::SuccessWindow* success = game.Scene().ui->windowMissionSuccess;
    // The board is read anew for each move because the last one changed it. The limit of 150 makes
    // a rescue that gets nowhere fail instead of running for ever.
    for (int move = 0; move < 150 && !success->IsOpen(); ++move) {
        const scenario::TypeGrid types = scenario::ModelTypes(game);
        const std::optional<scenario::Cell> animal = scenario::FindAnimal(types);
        ASSERT_TRUE(animal.has_value()) << "move " << move;
        const std::optional<scenario::BossSwipe> swipe =
            scenario::RescueSwipe(types, *animal, !boss.cagesDictionary.empty());
        ASSERT_TRUE(swipe.has_value()) << "move " << move;
        game.Swipe(swipe->from.column, swipe->from.row, swipe->to.column, swipe->to.row);
        ASSERT_TRUE(game.RunUntil([&] { return game.InputOn() || success->IsOpen(); }, 3000));
        // The input can come back shortly before the window opens, so the window gets 60 more
        // frames. The result is not checked, since after most moves no window is due.
        game.RunUntil([&] { return success->IsOpen(); }, 60);
        if (!success->IsOpen()) {
            ASSERT_TRUE(game.RunUntilIdle());
        }
    }
    ASSERT_TRUE(success->IsOpen());
    // The level has already gone up while the success window is open, before the card or the next
    // board appears.
    EXPECT_EQ(level.GetLevel(), 21);
    EXPECT_FALSE(ads.CardShowing()) << "the card waits for the success window's button";

    game.Tap(success->button->GetObject());
    ASSERT_TRUE(game.RunUntil([&] { return ads.CardShowing(); }, 600));
    EXPECT_TRUE(engine::DebugLog::Contains("Interstitial ad is requested"));
    EXPECT_TRUE(engine::DebugLog::Contains("Showing interstital video"));
    // The next level is set up under the card.
    const OrbitUI::GoalsContainer& goals = *game.Scene().ui->goalsContainer;
    ASSERT_TRUE(game.RunUntil(
        [&] {
            // The three conditions are needed together: the goals row can be empty while it
            // changes, its goals can still be the completed ones of level 20, and the full number
            // of moves shows that level 21 has been set up.
            return !goals.goals.empty() && !goals.AreGoalsCompleted() &&
                   level.GetMovesLeft() == level.GetMovesAllowed(21);
        },
        600));
    // Setting up the next level must not close the card, so it is checked again a while later.
    game.Frames(60);
    ASSERT_TRUE(ads.CardShowing());

    CloseTheCardForItsReward(game);
    ASSERT_TRUE(game.RunUntilPlaying());
    EXPECT_EQ(level.GetLevel(), 21);
    EXPECT_FALSE(level.IsBossLevel());
    // Closing the card must not have cost a move on the board that lies under it.
    EXPECT_EQ(level.GetMovesLeft(), level.GetMovesAllowed(21));
}
