// The cloud side of the save state: sign-in, opening and reading the cloud saved game into the
// portable store, and writing the portable store back to it.

#include "save/PlayerSaveState.h"

#include "engine/DebugLog.h"
#include "engine/app/Application.h"
#include "engine/time/Time.h"
#include "platform/GameServices.h"
#include "platform/Toasts.h"
#include "save/SaveText.h"

#include <string>

namespace {

platform::SavedGamesClient& Client() {
    return platform::GameServices::Current().SavedGames();
}

std::string Now() {
    return std::to_string(engine::Time::RealtimeSinceStartup());
}

void Log(const std::string& line) {
    engine::DebugLog::Log(line);
}

/// Holds a closing game open while it lives.
struct QuitHold {
    // Hold and release are paired with the object's life, and copying is deleted, so each hold is
    // released once. Callbacks share one through a shared_ptr, and the last of them to go releases
    // it.
    QuitHold() { engine::Application::HoldQuit(); }
    ~QuitHold() { engine::Application::ReleaseQuit(); }
    QuitHold(const QuitHold&) = delete;
    QuitHold& operator=(const QuitHold&) = delete;
};

} // namespace

void PlayerSaveState::OnUserLogin() {
    // Has to be set before the call below, since OpenSavedGame asks nothing of the cloud while it
    // is false.
    isUserLoggedIn = true;
    Log("savegame-: succeeded at login");
    OpenSavedGame(SAVE_GAME_NAME);
}

void PlayerSaveState::OnUserLoginFailed() {
    Log("Failed to login");
    // Ends the wait of anyone polling IsCloudLoadingCompleted, as no answer will come.
    isCloudGameLoaded = true;
}

void PlayerSaveState::OpenSavedGame(const std::string& name) {
    Log("savegame-: Requesting save game data " + Now());
    if (!isUserLoggedIn) {
        return;
    }
    try {
        // The callback captures a bare this, so the watch has to be tested before any member is
        // touched; an answer that arrives after the save state is destroyed is ignored.
        Client().Open(name, [this, watch = mLifetime.Watch()](platform::SavedGameHandle game,
                                                              const std::string& error) {
            if (watch.Alive()) {
                OpenSavedGameCallback(game, error);
            }
        });
    } catch (const platform::SavedGamesError& error) {
        // The services lost the player: no cloud this run, as after a failed sign-in.
        engine::DebugLog::LogWarning(std::string("savegame-: cannot open the saved game: ") +
                                     error.what());
        isCloudGameLoaded = true;
    }
}

void PlayerSaveState::OpenSavedGameCallback(const platform::SavedGameHandle& savedGame,
                                            const std::string& error) {
    Log("savegame-: OPEN SAVED GAME CALLBACK");
    // An empty error with a null handle counts as a failure too. On success the load is not yet
    // complete: LoadGame goes on to the read, and OnLoad sets the flag.
    if (error.empty() && savedGame) {
        Log("savegame-: OpenSaveGame1: Opening save game worked " + savedGame->Describe());
        cloudSavedGame = savedGame;
        LoadGame();
        return;
    }
    Log("savegame-: OpenSaveGame2: Opening save game failed");
    isCloudGameLoaded = true;
    platform::Toasts::Current().Show("Open save game failed: " + error);
}

void PlayerSaveState::LoadGame() {
    if (!cloudSavedGame) {
        isCloudGameLoaded = true;
        platform::Toasts::Current().Show("Load game failure, cloud save is null");
        return;
    }
    Log("savegame-: Requesting save game data " + Now());
    Client().Read(cloudSavedGame, [this, watch = mLifetime.Watch()](platform::SavedGameHandle game,
                                                                    const platform::Bytes& data,
                                                                    const std::string& error) {
        if (watch.Alive()) {
            OnLoad(game, data, error);
        }
    });
}

void PlayerSaveState::OnLoad(const platform::SavedGameHandle& /*game*/, const platform::Bytes& data,
                             const std::string& error) {
    std::string failure = error;
    const std::string text(data.begin(), data.end());
    // Every text the game writes ends its last entry; one that does not was cut short on its way
    // and is not trusted for any value.
    if (failure.empty() && !text.empty() && text.back() != SaveText::ENTRY_END) {
        // A text cut to "score:System.Int32_12" would parse as a plain 12 although the full entry
        // was "score:System.Int32_120;", so the whole text is refused.
        failure = "the cloud save is cut short";
    }
    if (failure.empty()) {
        Log("savegame-: OnLoad1: worked. result _" + text +
            "_ byte array length: " + std::to_string(data.size()));
        // A saved game without any bytes is a success with nothing to merge.
        if (!data.empty()) {
            Log("savegame-: Deserializing " + text);
            MergeCloudText(text);
        }
        isLoadCloudPending = false;
    } else {
        engine::DebugLog::LogWarning("OnLoad2: failed" + failure);
        Log("savegame-: going on with the values on this device");
        platform::Toasts::Current().Show("Saved game reading failed with error: " + failure);
    }
    // Set after the merge, so whoever sees the flag also sees the merged values, and set on
    // failure too, so that a failed read does not keep the game waiting.
    isCloudGameLoaded = true;
}

void PlayerSaveState::MergeCloudText(const std::string& text) {
    MakeSharedStores();
    int device[std::size(PROGRESS_KEYS)];
    for (size_t i = 0; i < std::size(PROGRESS_KEYS); ++i) {
        // The device's values have to be taken before Deserialize, which overwrites the portable
        // entries that GetInt reads first.
        device[i] = GetInt(PROGRESS_KEYS[i]);
    }
    // For keys outside PROGRESS_KEYS the cloud's value simply replaces the one in the portable
    // store. The local store is not touched.
    gameSaveData->Deserialize(text);
    // A cloud copy older than the device (a write that failed, a device that played less) must
    // not take the player back.
    for (size_t i = 0; i < std::size(PROGRESS_KEYS); ++i) {
        int32_t cloud = 0;
        // With level 9 on the device and 7 in the cloud, 9 is put back; with 5 and 7, the cloud's
        // 7 stays. A value never saved here reads as -9999, so a cloud level of 3 wins over it. A
        // key the cloud text lacks compares the device's value with itself, or is not found, and
        // nothing changes.
        if (gameSaveData->GetInt(PROGRESS_KEYS[i], cloud) && device[i] > cloud) {
            Log(std::string("savegame-: kept the device's ") + PROGRESS_KEYS[i] + " " +
                std::to_string(device[i]) + " over the cloud's " + std::to_string(cloud));
            gameSaveData->Add<int32_t>(PROGRESS_KEYS[i], device[i]);
        }
    }
}

void PlayerSaveState::SaveToCloud() {
    if (isSaveCloudPending) {
        Log("savegame-: a cloud save is on its way, this one is dropped");
        return;
    }
    // Set before Open, so that a callback run inside that call would clear it and not be overruled
    // afterwards.
    isSaveCloudPending = true;
    try {
        // A game closed now stays open until the write has been answered.
        auto hold = std::make_shared<QuitHold>();
        // The callback's copy of the hold outlives this function. If Open throws, the copies go
        // with the unwinding and the game is free to close.
        Client().Open(SAVE_GAME_NAME,
                      [this, watch = mLifetime.Watch(), hold](platform::SavedGameHandle game,
                                                              const std::string& error) {
                          if (!watch.Alive()) {
                              return;
                          }
                          if (error.empty() && game) {
                              Log("Save to cloud EE callback 1, no error ");
                              cloudSavedGame = game;
                              // SaveGame has no parameter for the hold, so it travels through this
                              // member and the write callback takes a copy. The reset after the
                              // call matters: without it this save state would keep a closing game
                              // open for as long as it lives.
                              mWriteHold = hold;
                              SaveGameAsByteArray();
                              mWriteHold.reset();
                          } else {
                              Log("Save to cloud EE callback 2, error: " + error);
                          }
                          Log("Save to cloud EE callback 3");
                          isSaveCloudPending = false;
                      });
    } catch (const platform::SavedGamesError& error) {
        Log(std::string("Unable to save to cloud: ") + error.what());
        isSaveCloudPending = false;
    }
}

void PlayerSaveState::SaveGameAsByteArray() {
    MakeSharedStores();
    // The text is made when the open is answered, not when the save was asked for, so values saved
    // in between are included.
    const std::string text = gameSaveData->Serialize();
    const platform::Bytes bytes(text.begin(), text.end());
    Log("Saving game: " + text + " bytes lenght: " + std::to_string(bytes.size()));
    SaveGame(bytes);
}

void PlayerSaveState::SaveGame(const platform::Bytes& data) {
    const std::string count = std::to_string(data.size());
    Log("SaveGame 1: entry" + count);
    if (!cloudSavedGame) {
        Log("SaveGame 2: opening save game " + count);
        OpenSavedGame(SAVE_GAME_NAME);
        return;
    }
    if (!cloudSavedGame->IsOpen()) {
        OpenSavedGame(SAVE_GAME_NAME);
        Log("SaveGame 4: save game is not open" + count);
        return;
    }
    Log("SaveGame 3: save game is open so we are saving " + count);
    // The callback never uses hold; capturing it is enough to keep the game open until the
    // callback is destroyed.
    Client().Write(cloudSavedGame, data,
                   [this, watch = mLifetime.Watch(),
                    hold = mWriteHold](platform::SavedGameHandle game, const std::string& error) {
                       if (watch.Alive()) {
                           OnSave(game, error);
                       }
                   });
}

void PlayerSaveState::OnSave(const platform::SavedGameHandle& /*game*/, const std::string& error) {
    if (error.empty()) {
        Log("OnSave1: Saved correctly! ");
        return;
    }
    engine::DebugLog::LogWarning("OnSave2: Saved failed. ");
    Log("savegame-: the cloud said: " + error);
    // The message is shown once per device, because the mark is also written to the preferences.
    // The portable store keeps its values after a failure, so the next SaveToCloud sends them all
    // again.
    if (!isSaveGameFailureShown) {
        platform::Toasts::Current().Show("Save game data to cloud failed with error: " + error);
        MarkSaveFailureShown();
    }
}

void PlayerSaveState::DeleteSavedGame() {
    // The callback touches no member, so it needs no watch.
    Client().Delete(cloudSavedGame, [](platform::SavedGameHandle, const std::string& error) {
        Log(error.empty() ? std::string("savegame-: cloud saved game deleted")
                          : "savegame-: cloud saved game not deleted: " + error);
    });
}
