/*
 * Keeps the ad service the game talks to and implements the built-in one, which fetches nothing
 * and only keeps flags that a view can read. Initialize has to come first: until then placements
 * report NOT_AVAILABLE and Load is ignored. A full-screen placement then goes through Load, Show
 * and CloseInterstitial, which posts the closed event to run between frames. The banner has its
 * own loaded and showing flags and never enters the set of loaded placements.
 */
#include "platform/AdService.h"

#include "engine/DebugLog.h"
#include "engine/app/BetweenFrames.h"

namespace {

AdService* sInstalled = nullptr;

/// The banner placement's name: every other placement is a full-screen card.
constexpr const char* BANNER_PLACEMENT = "Test";

// Calling an empty std::function throws, so an event nobody listens to is not posted at all.
void Raise(const std::function<void()>& event) {
    if (event) {
        engine::BetweenFrames::Post(event);
    }
}

} // namespace

AdService& AdService::Current() {
    return sInstalled ? *sInstalled : HouseAdService::House();
}

void AdService::Use(AdService* service) {
    sInstalled = service;
}

HouseAdService& HouseAdService::House() {
    static HouseAdService house;
    return house;
}

void HouseAdService::Initialize(const std::string& gameId, bool testMode) {
    if (gameId.empty()) {
        engine::DebugLog::LogWarning("ads: no game id configured, no ad will show");
        return;
    }
    mInitialized = true;
    mTestMode = testMode;
    mBannerLoaded = true;
    engine::DebugLog::Log("ads: house ads for game " + gameId + (testMode ? " (test mode)" : ""));
}

void HouseAdService::Load(const std::string& placement) {
    if (!mInitialized) {
        return;
    }
    if (placement == BANNER_PLACEMENT) {
        mBannerLoaded = true;
    } else {
        mLoaded.insert(placement);
    }
}

bool HouseAdService::IsReady(const std::string& placement) const {
    return GetPlacementState(placement) == PlacementState::READY;
}

PlacementState HouseAdService::GetPlacementState(const std::string& placement) const {
    if (!mInitialized) {
        return PlacementState::NOT_AVAILABLE;
    }
    const bool loaded = placement == BANNER_PLACEMENT ? mBannerLoaded : mLoaded.contains(placement);
    return loaded ? PlacementState::READY : PlacementState::WAITING;
}

void HouseAdService::Show(const std::string& placement) {
    if (!IsReady(placement) || mInterstitialShowing) {
        engine::DebugLog::Log("ads: " + placement + " is not ready, nothing shown");
        return;
    }
    // Showing uses up the load: the placement is WAITING again until the next Load.
    mLoaded.erase(placement);
    ++shownCount;
    mInterstitialShowing = true;
    engine::DebugLog::Log("ads: house card shown for " + placement);
    // With no view attached there is no close button to press. The showing flag must already be
    // set here, since CloseInterstitial returns early without it.
    if (mViews <= 0) {
        CloseInterstitial();
    }
}

void HouseAdService::ShowBanner(const std::string& placement) {
    if (placement != BANNER_PLACEMENT || !mBannerLoaded) {
        return;
    }
    mBannerShowing = true;
}

void HouseAdService::HideBanner(bool destroy) {
    mBannerShowing = false;
    if (destroy) {
        mBannerLoaded = false;
    }
}

void HouseAdService::CloseInterstitial() {
    // Lets one card raise the closed event only once, even if its button is pressed twice.
    if (!mInterstitialShowing) {
        return;
    }
    mInterstitialShowing = false;
    engine::DebugLog::Log("ads: house card closed");
    Raise(onInterstitialClosed);
}

void HouseAdService::Reset() {
    // The views stay counted: they come and go with their scenes.
    const int views = mViews;
    *this = HouseAdService();
    mViews = views;
}
