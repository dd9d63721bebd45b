#pragma once

#include "engine/routine/Routine.h"

#include <functional>
#include <string>

/// The phone's ad service as the game uses it: an interstitial placement shown after some won
/// levels, and the event raised when the player has closed it.
class AdService {
public:
    virtual ~AdService() = default;

    /// Shows the placement; ends once it is on screen or has failed. The closed event comes later.
    virtual engine::Routine ShowInterstitial(std::string placement) = 0;

    /// Raised on the main thread when an interstitial has been closed.
    std::function<void()> onInterstitialClosed;

    /// The service the game talks to: a house ad unless another one was installed.
    static AdService& Current();
    /// Installs `service` (not owned); nullptr goes back to the house ad.
    static void Use(AdService* service);
};

/// The stand-in for a device with no ad network: the house ad closes as soon as it is shown.
class HouseAdService : public AdService {
public:
    engine::Routine ShowInterstitial(std::string placement) override;
    /// Placements shown so far, for the log and for tests.
    int shownCount = 0;
};
