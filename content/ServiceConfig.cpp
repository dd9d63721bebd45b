/*
 * Ties each setting name to a ServiceSettings member and a default text in one table, which both
 * the filling of defaults and the setting by name walk, so a new row reaches both.
 */
#include "content/ServiceConfig.h"

#include <utility>

namespace content {

using platform::ServiceSettings;

const std::vector<ServiceConfigEntry>& ServiceConfigTable() {
    static const std::vector<ServiceConfigEntry> table = {
        {"store-page", &ServiceSettings::storePage,
         "https://lanternmoonworks.example/orbit-garden"},
        {"support-mail", &ServiceSettings::supportMail, "support@lanternmoonworks.example"},
        {"ad-game-id-android", &ServiceSettings::adGameIdAndroid, "4481103"},
        {"ad-game-id-ios", &ServiceSettings::adGameIdIos, "4481102"},
    };
    return table;
}

ServiceSettings DefaultServiceSettings() {
    ServiceSettings settings;
    for (const ServiceConfigEntry& entry : ServiceConfigTable()) {
        settings.*entry.field = entry.defaultValue;
    }
    return settings;
}

// Names must match exactly, case included. An unknown name leaves the settings untouched, while an
// empty value is stored like any other.
bool SetServiceSetting(ServiceSettings& settings, std::string_view name, std::string value) {
    for (const ServiceConfigEntry& entry : ServiceConfigTable()) {
        if (name == entry.name) {
            settings.*entry.field = std::move(value);
            return true;
        }
    }
    return false;
}

} // namespace content
