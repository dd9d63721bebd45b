// The banner's height for the screen, and the house ads' placements.

#include "shell/AdManager.h"
#include "engine/Screen.h"
#include "platform/AdService.h"

#include <gtest/gtest.h>

TEST(AdManagerTest, BannerHeightFollowsTheDensityBucketAndTheScreenHeight) {
    struct Case {
        float dpi;
        int height;
        int banner;
    };
    // Expected heights follow s = dpi / 160 rounded to a whole number: 90 x s above 720 x s, 50 x
    // s above 400 x s, otherwise 32 x s. The 400 dpi row pins the rounding: s = 2 gives 50 x 2 =
    // 100, while s = 3 would put 1000 below 1200 and give 96.
    const Case cases[] = {
        {480, 1920, 150},                   // s = 3: 1920 > 1200 and not above 2160
        {160, 400, 32},                     // not above 400 x s
        {160, 721, 90},                     // above 720 x s
        {160, 720, 50},   {240, 1200, 100}, // 1.5 rounds to the even 2
        {400, 1000, 100},                   // 2.5 rounds to the even 2
    };
    for (const Case& c : cases) {
        engine::Screen::SetSize(1080, c.height, c.dpi);
        EXPECT_EQ(AdManager::GetBannerHeight(), c.banner) << c.dpi << " dpi, " << c.height;
    }
    // The screen size is static and outlives the test, so the usual 160 dpi screen is put back.
    engine::Screen::SetSize(1080, 1920, 160);
}

TEST(AdManagerTest, HousePlacementsAreReadyOnlyOnceInitialisedAndACardOnlyOnceShown) {
    HouseAdService house;
    const std::string card = AdManager::INTERSTITIAL_PLACEMENT;
    // A load before initialisation is dropped, not queued: the card is still not ready after the
    // valid Initialize below.
    house.Load(card);
    EXPECT_EQ(house.GetPlacementState(card), PlacementState::NOT_AVAILABLE);
    house.Initialize("", false);
    EXPECT_FALSE(house.IsInitialized()) << "no game id, no ads";
    house.Initialize("4481102", false);
    EXPECT_TRUE(house.IsReady("Test")) << "the banner loads by itself";
    EXPECT_FALSE(house.IsReady(card));
    house.Load(card);
    EXPECT_TRUE(house.IsReady(card));
    house.AttachView(true);
    house.Show(card);
    EXPECT_TRUE(house.InterstitialShowing());
    EXPECT_FALSE(house.IsReady(card)) << "shown once, loaded again before the next";
    // The card is used up, so this second Show must leave shownCount at 1.
    house.Show(card);
    EXPECT_EQ(house.shownCount, 1);
    house.HideBanner(true);
    EXPECT_FALSE(house.IsBannerLoaded());
    house.ShowBanner("Test");
    EXPECT_FALSE(house.BannerShowing());
}
