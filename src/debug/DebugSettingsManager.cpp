/*
 * Gives readers the attached component's switches, or a default set when there is none.
 */
#include "debug/DebugSettingsManager.h"

void DebugSettings::ForceDefaults() {
    // The assignment below resets the master switch too, so its value is carried across.
    const bool master = MASTER_SWITCH;
    *this = DebugSettings{};
    MASTER_SWITCH = master;
}

DebugSettingsManager::~DebugSettingsManager() {
    // A component attached later may have taken over the pointer.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void DebugSettingsManager::Attached() {
    Instance = this;
    if (MASTER_SWITCH) {
        ForceDefaults();
    }
}

const DebugSettings& DebugSettingsManager::Current() {
    static const DebugSettings assumed;
    return Instance ? static_cast<const DebugSettings&>(*Instance) : assumed;
}
