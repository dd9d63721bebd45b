/*
 * Holds one process-wide settings object, default-constructed on first use; Use overwrites it
 * whole, and references from Current see the change.
 */
#include "platform/ServiceSettings.h"

#include <utility>

namespace platform {

namespace {

ServiceSettings& Installed() {
    static ServiceSettings settings;
    return settings;
}

} // namespace

const ServiceSettings& ServiceSettings::Current() {
    return Installed();
}

void ServiceSettings::Use(ServiceSettings settings) {
    Installed() = std::move(settings);
}

} // namespace platform
