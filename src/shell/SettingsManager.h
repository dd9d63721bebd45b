#pragma once

#include "engine/Lifetime.h"
#include "engine/ui/UIEvent.h"

#include <memory>
#include <string>

namespace engine {
class AudioSource;
class Button;
} // namespace engine
namespace OrbitUI {
class OrbitButtonToggle;
}
namespace platform {
enum class ReviewAnswer;
}

class GameEffects;
class GameUI;
class SettingsSaveState;

/// The player's two audio switches (music, sound effects) and the rating entry of the settings
/// window. Made once per launch by the start-up, which applies the saved volumes at once.
class SettingsManager {
public:
    SettingsManager(GameUI* gameUI, GameEffects* gameEffects);
    ~SettingsManager();
    SettingsManager(const SettingsManager&) = delete;
    SettingsManager& operator=(const SettingsManager&) = delete;

    /// Seconds a switch takes to fade its source in or out.
    static constexpr float FADE_SECONDS = 2.0f;
    static inline const std::string FEEDBACK_SUBJECT = "Issue with Orbit Garden";

    OrbitUI::OrbitButtonToggle* musicAudioToggle = nullptr;
    OrbitUI::OrbitButtonToggle* effectsAudioToggle = nullptr;
    engine::Button* ratingButton = nullptr;
    /// Either may be absent: the switches then change only the saved volume.
    engine::AudioSource* musicAudio = nullptr;
    engine::AudioSource* effectsAudio = nullptr;
    std::unique_ptr<SettingsSaveState> settingsSaveState;
    bool isMusicActive = true;
    bool isEffectAudioActive = true;
    /// Target volumes, 0 or 1.
    float musicVolume = 1.0f;
    float effectsVolume = 1.0f;
    float musicDefaultVolume = 1.0f;
    float effectsDefaultVolume = 1.0f;

    void LoadSettings();
    /// Applies the loaded volumes to the sources and the switches.
    void Reset();
    void SetCallbacks();
    /// The switch flips whatever `active` says; the new volumes are saved.
    void ToggleMusicAudio(bool active);
    void ToggleEffectsAudio(bool active);
    /// Mutes (volume 0) or unmutes at once and fades to `volume` over FADE_SECONDS.
    static void ChangeVolume(engine::AudioSource* audio, float volume);
    void ShowRatingPopup();
    void RatingCallback(platform::ReviewAnswer action);
    /// The feedback mail: "mailto:" + address + "?subject=" + subject + "&body=", with the
    /// escaped texts' "+" written as "%20".
    static std::string FeedbackAddress(const std::string& supportMail);

private:
    /// Told to an answer that arrives after this manager is gone.
    std::shared_ptr<SettingsManager*> mSelf;
    engine::UIEvent<bool>::ListenerId mMusicListener = 0;
    engine::UIEvent<bool>::ListenerId mEffectsListener = 0;
    engine::UIEvent<>::ListenerId mRatingListener = 0;
    /// The controls the listeners are on, which may go first.
    engine::LifetimeWatch mMusicToggleWatch;
    engine::LifetimeWatch mEffectsToggleWatch;
    engine::LifetimeWatch mRatingWatch;
};
