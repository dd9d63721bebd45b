#pragma once

#include "platform/ServiceSettings.h"

#include <string>
#include <string_view>
#include <vector>

namespace content {

/// One configuration value of the phone services: its name (as --setting takes it), where it
/// lives, and the game's default.
struct ServiceConfigEntry {
    const char* name;
    std::string platform::ServiceSettings::*field;
    const char* defaultValue;
};

/// Every configuration value of the phone services, in one place.
const std::vector<ServiceConfigEntry>& ServiceConfigTable();
/// The settings with every default of the table.
platform::ServiceSettings DefaultServiceSettings();
/// Sets the value named `name`; false when the table has no such name.
bool SetServiceSetting(platform::ServiceSettings& settings, std::string_view name,
                       std::string value);

} // namespace content
