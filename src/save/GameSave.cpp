/*
 * Keeps saved values in memory in front of the preference store: writes go to both, and reads try
 * memory first. The static switch, shared by all instances, drops writes entirely while off, but
 * reads go on working.
 */
#include "save/GameSave.h"

#include "engine/prefs/PreferenceStore.h"

bool GameSave::sSaveGameState = true;

GameSave::GameSave(std::shared_ptr<engine::PreferenceStore> store) : mStore(std::move(store)) {}

void GameSave::SaveString(const std::string& key, const std::string& data) {
    if (!sSaveGameState)
        return;
    // A key holds one kind at a time, as in the store.
    savedInts.erase(key);
    savedStrings.insert_or_assign(key, data);
    mStore->SetString(key, data);
}

void GameSave::SaveInt(const std::string& key, int data) {
    if (!sSaveGameState)
        return;
    savedStrings.erase(key);
    savedInts.insert_or_assign(key, data);
    mStore->SetInt(key, data);
}

std::string GameSave::GetString(const std::string& key) const {
    if (auto it = savedStrings.find(key); it != savedStrings.end())
        return it->second;
    // A value found only in the store is not copied into memory, so each such read asks the store
    // again.
    return mStore->GetString(key, "");
}

int GameSave::GetInt(const std::string& key) const {
    if (auto it = savedInts.find(key); it != savedInts.end())
        return it->second;
    return mStore->GetInt(key, MISSING_INT);
}
