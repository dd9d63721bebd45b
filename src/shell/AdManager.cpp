/*
 * Starts the ad service, ties its event callbacks to the time this component is enabled, and turns
 * a closed interstitial into boosters. Start completes the game identifiers, initializes the
 * service and then loads the first interstitial, so a later ShowInterstitialAd may find it ready.
 * OnEnable installs three callbacks that lead to the handlers at the end; OnDisable takes them
 * away. The rewarded handlers only log, while the interstitial one updates the boosters through
 * OrbitAPI and plays effects at the tray.
 */
#include "shell/AdManager.h"

#include "engine/DebugLog.h"
#include "engine/Screen.h"
#include "engine/scene/Transform.h"
#include "platform/AdService.h"
#include "platform/ServiceSettings.h"
#include "presentation/BoosterContainer.h"
#include "presentation/GameEffects.h"
#include "presentation/OrbitParticleSystem.h"
#include "shell/OrbitAPI.h"
#include "stage/GameUI.h"
#include "stage/OrbitRefs.h"

#include <cmath>

namespace {

constexpr float BANNER_CHECK_SECONDS = 0.5f;
constexpr float INTERSTITIAL_RELOAD_SECONDS = 31.0f;

/// Plays a named effect at the booster tray's centre, when there is a tray to find.
void PlayAtTray(const char* name) {
    GameEffects* effects = OrbitRefs::effects;
    const GameUI* ui = OrbitRefs::ui;
    const OrbitUI::BoosterContainer* tray = ui ? ui->boosterContainer : nullptr;
    if (!effects || !tray || !tray->centerPoint) {
        return;
    }
    if (OrbitUI::OrbitParticleSystem* effect = effects->GetParticleSystem(name)) {
        effect->Play(tray->centerPoint->Position());
    }
}

} // namespace

AdManager::~AdManager() {
    // A newer manager may have taken over Instance in Attached; its pointer must survive the end
    // of this one.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void AdManager::Attached() {
    Instance = this;
}

void AdManager::Start() {
    // The configuration's identifiers, unless the scene set its own.
    const platform::ServiceSettings& services = platform::ServiceSettings::Current();
    if (androidGameId.empty()) {
        androidGameId = services.adGameIdAndroid;
    }
    if (iosGameId.empty()) {
        iosGameId = services.adGameIdIos;
    }
#if defined(__ANDROID__)
    const std::string& gameId = androidGameId;
#else
    // Every build that is not for Android, desktop included, takes the iOS identifier.
    const std::string& gameId = iosGameId;
#endif
    AdService& ads = AdService::Current();
    ads.Initialize(gameId, testMode);
    ads.Load(INTERSTITIAL_PLACEMENT);
}

void AdManager::OnEnable() {
    AdService& ads = AdService::Current();
    // The service raises its events between frames, by when this manager may be gone.
    ads.onRewardedCompleted = [watch = Watch(), this] {
        if (watch.Alive()) {
            RewardedAdCompletedHandler();
        }
    };
    ads.onRewardedSkipped = [watch = Watch(), this] {
        if (watch.Alive()) {
            RewardedAdSkippedHandler();
        }
    };
    ads.onInterstitialClosed = [watch = Watch(), this] {
        if (watch.Alive()) {
            InterstitialAdCompletedHandler();
        }
    };
}

void AdManager::OnDisable() {
    AdService& ads = AdService::Current();
    // Watch only covers a destroyed manager. A disabled one is still alive, so the callbacks have
    // to be emptied for its handlers to stop running.
    ads.onRewardedCompleted = nullptr;
    ads.onRewardedSkipped = nullptr;
    ads.onInterstitialClosed = nullptr;
}

engine::Routine AdManager::ShowBannerWhenReady() {
    // Readiness is tested before the first wait, so a banner that is ready shows without delay.
    // There is no limit on the tries.
    while (!AdService::Current().IsReady(bannerId)) {
        co_await engine::WaitSeconds{BANNER_CHECK_SECONDS};
    }
    ShowBannerAd();
}

void AdManager::ShowBannerAd() {
    AdService& ads = AdService::Current();
    ads.SetBannerPosition(BannerPosition::TOP_CENTER);
    ads.ShowBanner(bannerId);
}

void AdManager::HideBannerAd() {
    AdService& ads = AdService::Current();
    if (ads.IsBannerLoaded()) {
        ads.HideBanner(true);
    }
}

engine::Routine AdManager::ShowInterstitialAd() {
    AdService& ads = AdService::Current();
    // Asked for the log of a real service; a card that is not ready is still asked to show.
    (void)ads.GetPlacementState(INTERSTITIAL_PLACEMENT);
    ads.Show(INTERSTITIAL_PLACEMENT);
    engine::DebugLog::Log("Showing interstital video");
    // The wait counts from the request to show, not from the closing of the ad, and runs in real
    // time. The service is looked up again afterwards instead of keeping a reference across the
    // wait.
    co_await engine::WaitSecondsRealtime{INTERSTITIAL_RELOAD_SECONDS};
    AdService::Current().Load(INTERSTITIAL_PLACEMENT);
    engine::DebugLog::Log("Loading interstital video");
}

int AdManager::GetBannerHeight() {
    // Density buckets of 160 dpi; a half goes to the even neighbour.
    const int s = static_cast<int>(std::nearbyint(engine::Screen::Dpi() / 160.0f));
    const int height = engine::Screen::Height();
    // At 320 dpi s is 2: a height up to 800 gives 64, up to 1440 gives 100, and anything taller
    // gives 180. At 240 dpi the ratio 1.5 also rounds to 2.
    if (height <= 400 * s) {
        return 32 * s;
    }
    return height > 720 * s ? 90 * s : 50 * s;
}

void AdManager::RewardedAdCompletedHandler() {
    engine::DebugLog::Log("Rewarded ad has completed. The user should be rewarded now.");
}

void AdManager::RewardedAdSkippedHandler() {
    engine::DebugLog::Log("Rewarded ad was skipped. The user should NOT be rewarded.");
}

void AdManager::InterstitialAdCompletedHandler() {
    engine::DebugLog::Log("Interstitial ad has been closed.");
    OrbitAPI* api = OrbitAPI::Instance;
    // Without an OrbitAPI there is nobody to give boosters to, so the effects are left out too.
    if (!api) {
        return;
    }
    api->UpdateBooster(0, 1, true);
    PlayAtTray("dustExplosion");
    api->UpdateBooster(1, 1, true);
    api->UpdateBooster(2, 1, true);
    PlayAtTray("sparkleFlash");
}
