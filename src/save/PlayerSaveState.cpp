/*
 * Sends each saved value to the two shared stores and reads the portable one first, making either
 * store on demand. The stores are static, so all save states see the same values. The local store
 * is handed its preference store only when it is made, so changing the preference store means
 * dropping the shared stores first.
 */
#include "save/PlayerSaveState.h"

#include "engine/DebugLog.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PreferenceStore.h"

std::unique_ptr<GameSave> PlayerSaveState::gameSave;
std::unique_ptr<GameSaveData> PlayerSaveState::gameSaveData;
std::shared_ptr<engine::PreferenceStore> PlayerSaveState::sPreferenceStore;
platform::SavedGameHandle PlayerSaveState::cloudSavedGame;

void PlayerSaveState::UsePreferenceStore(std::shared_ptr<engine::PreferenceStore> store) {
    ResetSharedStores();
    sPreferenceStore = std::move(store);
}

void PlayerSaveState::OpenPreferenceStore(const std::string& dataDir) {
    std::shared_ptr<engine::PreferenceStore> store = engine::OpenPreferenceStore(dataDir);
    if (store->Status() != engine::PreferenceStatus::OK)
        engine::DebugLog::LogWarning("savegame-: " +
                                     std::string(engine::PreferenceStatusText(store->Status())));
    UsePreferenceStore(std::move(store));
}

engine::PreferenceStore& PlayerSaveState::Preferences() {
    if (!sPreferenceStore) {
        engine::DebugLog::LogWarning(
            "savegame-: no preference store was given; progress lasts until the game closes");
        sPreferenceStore =
            std::make_shared<engine::MemoryPreferenceStore>(engine::PreferenceStatus::MEMORY_ONLY);
    }
    return *sPreferenceStore;
}

void PlayerSaveState::ResetSharedStores() {
    cloudSavedGame.reset();
    gameSave.reset();
    gameSaveData.reset();
    sPreferenceStore.reset();
}

bool PlayerSaveState::IsFirstRun() {
    engine::PreferenceStore& preferences = Preferences();
    // The default -1 stands for "no entry": the first call reads -1, writes 1 and returns true,
    // and a later call reads 1 and returns false, even within the same run.
    if (preferences.GetInt(FIRST_RUN_KEY, -1) != -1)
        return false;
    preferences.SetInt(FIRST_RUN_KEY, 1);
    return true;
}

void PlayerSaveState::MakeSharedStores() {
    if (!gameSaveData)
        gameSaveData = std::make_unique<GameSaveData>();
    if (!gameSave) {
        // Called for its side effect: it fills sPreferenceStore, which the next line copies.
        Preferences();
        gameSave = std::make_unique<GameSave>(sPreferenceStore);
    }
}

PlayerSaveState::PlayerSaveState() {
    MakeSharedStores();
    isSaveGameFailureShown = Preferences().GetInt(SAVE_FAILED_KEY, 0) == 1;
}

void PlayerSaveState::SaveInt(const std::string& key, int data) {
    MakeSharedStores();
    gameSave->Add<int>(key, data);
    gameSaveData->Add<int32_t>(key, data);
}

void PlayerSaveState::SaveString(const std::string& key, const std::string& data) {
    MakeSharedStores();
    gameSave->Add<std::string>(key, data);
    // A string such as "a_b" is refused by the portable store, which also drops its older entry,
    // so GetString falls through to the local copy written just before.
    gameSaveData->Add<std::string>(key, data);
}

int PlayerSaveState::GetInt(const std::string& key) const {
    MakeSharedStores();
    int32_t value = 0;
    // The result decides, not the number, so a stored 0 is returned as 0. An entry of another
    // type, or an unreadable one, falls through to the local store.
    if (gameSaveData->GetInt(key, value))
        return value;
    return gameSave->GetInt(key);
}

std::string PlayerSaveState::GetString(const std::string& key) const {
    MakeSharedStores();
    std::string value;
    if (gameSaveData->GetString(key, value))
        return value;
    return gameSave->GetString(key);
}

void PlayerSaveState::MarkSaveFailureShown() {
    Preferences().SetInt(SAVE_FAILED_KEY, 1);
    isSaveGameFailureShown = true;
}
