#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

#include <string>

/// The game's connection to the ad service: a banner at the top while the game runs, an
/// interstitial after some won levels, and one booster of each kind each time the player has
/// closed an interstitial.
class AdManager : public engine::Component {
public:
    ~AdManager() override;

    static inline AdManager* Instance = nullptr;
    static inline const std::string INTERSTITIAL_PLACEMENT = "TestInterstitialVideo";

    /// The ad service's game identifiers for the two phone platforms (from the configuration).
    std::string androidGameId;
    std::string iosGameId;
    bool testMode = false;
    std::string bannerId = "Test";
    std::string interstitialId = INTERSTITIAL_PLACEMENT;

    /// Every half second of game time, until the banner placement is ready; then shows it at the
    /// top centre.
    engine::Routine ShowBannerWhenReady();
    /// Shows the interstitial, then loads it again for next time 31 s later.
    static engine::Routine ShowInterstitialAd();
    void HideBannerAd();
    void ShowBannerAd();
    /// The banner's height in pixels for the screen's density and height.
    static int GetBannerHeight();
    void ShowRewardAd() {}

    void RewardedAdCompletedHandler();
    void RewardedAdSkippedHandler();
    /// One booster of each kind, with a burst of dust and a flash at the tray's centre.
    void InterstitialAdCompletedHandler();

protected:
    void Attached() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
};
