#pragma once

#include <functional>
#include <string>
#include <utility>

#include "save/PlayerSaveState.h"

/// The two audio volumes and whether the player has rated the game.
class SettingsSaveState : public PlayerSaveState {
public:
    static inline const std::string musicVolumeKey = "musicVol";
    static inline const std::string effectsVolumeKey = "effectVol";
    static inline const std::string ratedKey = "rated";

    /// A save state of `settingsManager`, whose `musicVolume` and `effectsVolume` Save writes.
    /// The manager outlives this save state.
    template <class Settings>
    explicit SettingsSaveState(const Settings& settingsManager)
        : mVolumes([&settingsManager] {
              return std::pair<float, float>(settingsManager.musicVolume,
                                             settingsManager.effectsVolume);
          }) {}

    /// Writes both volumes, as text ("1", "0").
    void Save();
    /// `rating` is not kept.
    void SaveRating(bool rated, int rating);

    /// The volume saved under `key`; 1 when nothing, or no finite number, was saved.
    float LoadVolume(const std::string& key) const;
    /// True when the player is known to have rated the game.
    bool IsRated() const { return GetString(ratedKey) == "y"; }

private:
    std::function<std::pair<float, float>()> mVolumes;
};
