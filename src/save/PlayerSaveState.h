#pragma once

#include <memory>
#include <string>

#include "save/GameSave.h"
#include "save/GameSaveData.h"

namespace engine {
class PreferenceStore;
}

/// Base of every feature's save state. All of them share one local store and one portable store:
/// every value is written to both, and a value the portable store holds (from the cloud, or
/// written this run) is read in preference to the local one.
class PlayerSaveState {
public:
    /// The cloud saved game's name.
    static constexpr const char* SAVE_GAME_NAME = "lanternmoonworksorbitgarden";
    /// Local-only entries: set once the cloud-save failure message has been shown, and the marker
    /// of a launch that has been made before.
    static constexpr const char* SAVE_FAILED_KEY = "saveFailed";
    static constexpr const char* FIRST_RUN_KEY = "test";

    /// Hands the save layer the preference store it writes to. The shared stores are dropped, so
    /// the next save state made starts on this store. Call before the first save state is made.
    static void UsePreferenceStore(std::shared_ptr<engine::PreferenceStore> store);
    /// Opens the preference store file in the app's data directory and uses it.
    static void OpenPreferenceStore(const std::string& dataDir);
    /// The preference store in use; an in-memory one (logged) when the app gave none.
    static engine::PreferenceStore& Preferences();
    /// Drops both shared stores and the preference store (closing its file when nobody else holds
    /// it), as at the end of the game.
    static void ResetSharedStores();

    /// The first-run test: true on the first launch on this device, which it marks as made.
    static bool IsFirstRun();

    PlayerSaveState();
    virtual ~PlayerSaveState() = default;
    PlayerSaveState(const PlayerSaveState&) = delete;
    PlayerSaveState& operator=(const PlayerSaveState&) = delete;

    void SaveInt(const std::string& key, int data);
    void SaveString(const std::string& key, const std::string& data);
    /// The portable store's integer, else the local one, else GameSave::MISSING_INT.
    int GetInt(const std::string& key) const;
    /// The portable store's string, else the local one, else "".
    std::string GetString(const std::string& key) const;

    bool IsCloudLoadingCompleted() const { return isCloudGameLoaded; }
    /// Without a signed-in player the cloud is never asked: the load counts as finished and the
    /// run goes on with local values.
    void OnUserLoginFailed();
    /// Remembers on this device that the cloud-save failure message has been shown.
    void MarkSaveFailureShown();

    static std::unique_ptr<GameSave> gameSave;
    static std::unique_ptr<GameSaveData> gameSaveData;

    bool isCloudGameLoaded = false;
    bool isSaveGameFailureShown = false;
    bool isUserLoggedIn = false;
    bool isSaveCloudPending = false;
    bool isLoadCloudPending = false;

private:
    /// Stores dropped while a save state lives are made again on first use, never dereferenced.
    static void MakeSharedStores();

    static std::shared_ptr<engine::PreferenceStore> sPreferenceStore;
};
