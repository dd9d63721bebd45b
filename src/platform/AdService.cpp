#include "platform/AdService.h"

#include "engine/DebugLog.h"

namespace {

AdService* sInstalled = nullptr;

HouseAdService& HouseAd() {
    static HouseAdService house;
    return house;
}

} // namespace

AdService& AdService::Current() {
    return sInstalled ? *sInstalled : HouseAd();
}

void AdService::Use(AdService* service) {
    sInstalled = service;
}

engine::Routine HouseAdService::ShowInterstitial(std::string placement) {
    ++shownCount;
    engine::DebugLog::Log("house ad shown for " + placement + ", closed at once");
    // Closed on the next frame, as a real placement's event arrives between frames.
    co_await engine::NextFrame{};
    if (onInterstitialClosed) {
        onInterstitialClosed();
    }
}
