/*
 * Writes booster counts under one key per type and reads them back as a set. SaveAll asks the tray
 * for its counts at the moment of the call and sends each through Save, so a type without a key is
 * logged and the rest are still written.
 */
#include "save/BoosterSaveState.h"

#include "engine/DebugLog.h"

void BoosterSaveState::Save(int typeID, int count) {
    if (typeID < 0 || typeID >= SAVED_BOOSTER_TYPES) {
        engine::DebugLog::LogError("savegame-: booster type " + std::to_string(typeID) +
                                   " has no saved count");
        return;
    }
    SaveInt(boosterKeys[static_cast<size_t>(typeID)], count);
}

void BoosterSaveState::SaveAll() {
    for (const auto& [typeID, count] : mTrayCounts())
        Save(typeID, count);
}

std::optional<BoosterSaveState::SavedBoosterData> BoosterSaveState::GetSavedBoosterData() const {
    SavedBoosterData data{};
    bool anySaved = false;
    for (int type = 0; type < SAVED_BOOSTER_TYPES; ++type) {
        const size_t index = static_cast<size_t>(type);
        data.typeIds[index] = type;
        data.counts[index] = GetInt(boosterKeys[index]);
        // A saved count of 0 is still a save; only negative values count as missing.
        anySaved = anySaved || data.counts[index] >= 0;
    }
    if (!anySaved)
        return std::nullopt;
    return data;
}
