#pragma once

#include <memory>
#include <string>

#include "engine/Lifetime.h"
#include "platform/SavedGamesClient.h"
#include "save/GameSave.h"
#include "save/GameSaveData.h"

namespace engine {
class PreferenceStore;
}

/// Base of every feature's save state. All of them share one local store and one portable store:
/// every value is written to both, and a value the portable store holds (from the cloud, or
/// written this run) is read in preference to the local one. The instance the facade holds also
/// keeps the cloud saved game (PlayerSaveStateCloud.cpp): it reads it into the portable store
/// at start-up and writes the portable store to it after every level.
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
    /// Remembers on this device that the cloud-save failure message has been shown.
    void MarkSaveFailureShown();

    // --- the cloud saved game (PlayerSaveStateCloud.cpp) ---
    /// Progress values that never go back: of the cloud's and the device's, the larger is kept.
    /// The prize wheel's day (yyyymmdd) only moves on too: an older day from the cloud must not
    /// give today's spin again.
    static constexpr const char* PROGRESS_KEYS[] = {"level", "score", "wheelDay"};

    /// The player signed in: opens the saved game, which then is read into the portable store.
    void OnUserLogin();
    /// Without a signed-in player the cloud is never asked: the load counts as finished and the
    /// run goes on with local values.
    void OnUserLoginFailed();
    /// Opens the saved game (only for a signed-in player); a successful open is followed by a read.
    void OpenSavedGame(const std::string& name);
    void OpenSavedGameCallback(const platform::SavedGameHandle& savedGame,
                               const std::string& error);
    void LoadGame();
    void OnLoad(const platform::SavedGameHandle& game, const platform::Bytes& data,
                const std::string& error);
    /// Writes the whole portable store to the cloud; a request made while one is on its way is
    /// dropped.
    void SaveToCloud();
    void SaveGameAsByteArray();
    void SaveGame(const platform::Bytes& data);
    void OnSave(const platform::SavedGameHandle& game, const std::string& error);
    void DeleteSavedGame();

    static std::unique_ptr<GameSave> gameSave;
    static std::unique_ptr<GameSaveData> gameSaveData;
    /// The saved game last opened successfully.
    static platform::SavedGameHandle cloudSavedGame;

    bool isCloudGameLoaded = false;
    bool isSaveGameFailureShown = false;
    bool isUserLoggedIn = false;
    bool isSaveCloudPending = false;
    bool isLoadCloudPending = false;

private:
    /// Reads the cloud text over the portable store; the progress values keep the device's when
    /// the cloud's are smaller.
    void MergeCloudText(const std::string& text);

    /// The cloud's answers come between frames; one for a save state that is gone is dropped.
    engine::Lifetime mLifetime;
    /// While a level end's save is on its way to the cloud, a closing game waits for it; the
    /// write asked for now carries the hold on to its answer.
    std::shared_ptr<void> mWriteHold;

    /// Stores dropped while a save state lives are made again on first use, never dereferenced.
    static void MakeSharedStores();

    static std::shared_ptr<engine::PreferenceStore> sPreferenceStore;
};
