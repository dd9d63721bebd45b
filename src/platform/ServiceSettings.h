#pragma once

#include <string>

namespace platform {

/// The addresses and identifiers the phone services are configured with. The scene installs the
/// game's own (content/ServiceConfig); until then every one is empty.
struct ServiceSettings {
    /// The game's page in the app store, opened by the rating prompt's "rate" answer.
    std::string storePage;
    /// Where the player's feedback mail goes.
    std::string supportMail;
    /// The ad service's game identifiers of the two phone platforms.
    std::string adGameIdAndroid;
    std::string adGameIdIos;

    static const ServiceSettings& Current();
    static void Use(ServiceSettings settings);
};

} // namespace platform
