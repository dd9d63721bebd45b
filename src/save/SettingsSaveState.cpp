#include "save/SettingsSaveState.h"

#include <cmath>

#include "save/SaveText.h"

void SettingsSaveState::Save() {
    const auto [musicVolume, effectsVolume] = mVolumes();
    SaveString(musicVolumeKey, SaveText::ToText(musicVolume));
    SaveString(effectsVolumeKey, SaveText::ToText(effectsVolume));
}

void SettingsSaveState::SaveRating(bool rated, int /*rating*/) {
    SaveString(ratedKey, rated ? "y" : "n");
}

float SettingsSaveState::LoadVolume(const std::string& key) const {
    // Infinity or NaN would reach the audio sources' fades, so they count as no number.
    const std::optional<float> volume = SaveText::ParseFloat(GetString(key));
    return volume && std::isfinite(*volume) ? *volume : 1.0f;
}
