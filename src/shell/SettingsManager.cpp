/*
 * Ties the two audio switches and the rating button of the settings window to the saved volumes,
 * the audio sources and the store review. Construction collects the sources and controls, loads
 * the saved volumes, applies them and attaches the listeners last. From then on a switch flips its
 * flag, sets a target volume of 0 or 1, starts a fade and saves. The rating button asks the
 * platform for a review, and the answer may open the store page or a feedback mail.
 */
#include "shell/SettingsManager.h"

#include "engine/DebugLog.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "platform/AddressOpener.h"
#include "platform/ServiceSettings.h"
#include "platform/StoreReview.h"
#include "presentation/GameEffects.h"
#include "save/SettingsSaveState.h"
#include "stage/GameUI.h"
#include "ui/OrbitButton.h"
#include "ui/OrbitWindow.h"

namespace {

/// The escaped text with every "+" as "%20", as a mail client reads a space.
std::string EscapeSpaces(const std::string& text) {
    // The replacement runs after the escaping: done before it, the "%" of "%20" would itself be
    // escaped.
    const std::string escaped = platform::EscapeForAddress(text);
    std::string out;
    for (const char c : escaped) {
        out += c == '+' ? std::string("%20") : std::string(1, c);
    }
    return out;
}

void SetToggle(OrbitUI::OrbitButtonToggle* element, bool on) {
    if (element && element->toggle) {
        element->toggle->SetIsOn(on);
    }
}

} // namespace

SettingsManager::SettingsManager(GameUI* gameUI, GameEffects* gameEffects)
    : mSelf(std::make_shared<SettingsManager*>(this)) {
    if (gameEffects) {
        musicAudio = gameEffects->musicAudio;
        effectsAudio = gameEffects->effectsAudio;
    }
    // Without a UI or a settings window the three controls stay null, and the later steps pass
    // over them.
    if (OrbitUI::SettingsWindow* window = gameUI ? gameUI->settingsWindow : nullptr) {
        musicAudioToggle = window->toggleMusic;
        effectsAudioToggle = window->toggleSounds;
        ratingButton = window->ratingButton;
    }
    // Read before Reset, which starts fades that change the sources' volumes; a missing source
    // counts as 1.
    musicDefaultVolume = musicAudio ? musicAudio->Volume() : 1.0f;
    effectsDefaultVolume = effectsAudio ? effectsAudio->Volume() : 1.0f;
    // LoadSettings uses the save state unchecked, so it has to exist first. SetCallbacks must stay
    // behind Reset: with a listener attached, a saved volume of 0 would turn the switch off, and
    // ToggleMusicAudio would flip the flag straight back to on and save 1.
    settingsSaveState = std::make_unique<SettingsSaveState>(*this);
    LoadSettings();
    Reset();
    SetCallbacks();
}

// The shared pointer is blanked first, so a review answer finds null even if it still holds a
// locked copy. The listeners capture this manager and therefore have to come off every control
// that still exists.
SettingsManager::~SettingsManager() {
    *mSelf = nullptr;
    // The window outlives this manager when the scene goes down in its own order.
    if (mMusicToggleWatch.Alive()) {
        // SetCallbacks sets each watch in the same branch as its listener, so a live watch also
        // vouches for the pointers and the listener id used here.
        musicAudioToggle->toggle->OnValueChanged().RemoveListener(mMusicListener);
    }
    if (mEffectsToggleWatch.Alive()) {
        effectsAudioToggle->toggle->OnValueChanged().RemoveListener(mEffectsListener);
    }
    if (mRatingWatch.Alive()) {
        ratingButton->OnClick().RemoveListener(mRatingListener);
    }
}

void SettingsManager::LoadSettings() {
    musicVolume = settingsSaveState->LoadVolume(SettingsSaveState::musicVolumeKey);
    effectsVolume = settingsSaveState->LoadVolume(SettingsSaveState::effectsVolumeKey);
    if (settingsSaveState->IsRated() && ratingButton) {
        ratingButton->GetObject().SetActive(false);
    }
}

void SettingsManager::Reset() {
    ChangeVolume(effectsAudio, effectsVolume);
    ChangeVolume(musicAudio, musicVolume);
    // Any volume above 0 counts as on: a loaded 0.5 would show the switch on, and turning it off
    // and on again would leave 1.
    isEffectAudioActive = effectsVolume > 0;
    isMusicActive = musicVolume > 0;
    // No listener is attached yet, so this saves nothing.
    SetToggle(effectsAudioToggle, isEffectAudioActive);
    SetToggle(musicAudioToggle, isMusicActive);
}

void SettingsManager::SetCallbacks() {
    if (musicAudioToggle && musicAudioToggle->toggle) {
        mMusicListener = musicAudioToggle->toggle->OnValueChanged().AddListener(
            [this](bool active) { ToggleMusicAudio(active); });
        mMusicToggleWatch = musicAudioToggle->toggle->Watch();
    }
    if (effectsAudioToggle && effectsAudioToggle->toggle) {
        mEffectsListener = effectsAudioToggle->toggle->OnValueChanged().AddListener(
            [this](bool active) { ToggleEffectsAudio(active); });
        mEffectsToggleWatch = effectsAudioToggle->toggle->Watch();
    }
    if (ratingButton) {
        mRatingListener = ratingButton->OnClick().AddListener([this] { ShowRatingPopup(); });
        mRatingWatch = ratingButton->Watch();
    }
}

void SettingsManager::ToggleMusicAudio(bool /*active*/) {
    // The flag is flipped without looking at the switch, so both must start out equal, which Reset
    // sees to by deriving them from the same volume.
    isMusicActive = !isMusicActive;
    musicVolume = isMusicActive ? 1.0f : 0.0f;
    ChangeVolume(musicAudio, musicVolume);
    // Save takes no values and the save state was given this manager, so the new target has to be
    // in its field by now. The target is kept, not the volume the fade has reached.
    settingsSaveState->Save();
}

void SettingsManager::ToggleEffectsAudio(bool /*active*/) {
    isEffectAudioActive = !isEffectAudioActive;
    effectsVolume = isEffectAudioActive ? 1.0f : 0.0f;
    ChangeVolume(effectsAudio, effectsVolume);
    settingsSaveState->Save();
}

void SettingsManager::ChangeVolume(engine::AudioSource* audio, float volume) {
    if (!audio) {
        return;
    }
    // Going to 0 is silent from here on, so the fade below is not heard; going to 1 lifts the mute
    // first, so the rise is.
    audio->SetMute(volume <= 0);
    // A fade still running gives way: the new one starts from wherever it had got to.
    engine::TweenManager::Default().Kill(audio);
    // The source is the key by which a later Kill finds this fade. Its watch goes along because
    // both lambdas hold the raw pointer, which must not be used once the source is gone.
    engine::Tweens::To<float>([audio] { return audio->Volume(); },
                              [audio](const float& v) { audio->SetVolume(v); }, volume,
                              FADE_SECONDS)
        .SetTarget(audio, audio->Watch());
}

void SettingsManager::ShowRatingPopup() {
    std::weak_ptr<SettingsManager*> self = mSelf;
    // The answer may come after this manager is gone, so the callback holds a weak pointer instead
    // of this.
    platform::StoreReview::Current().RequestReview([self](platform::ReviewAnswer answer) {
        if (const std::shared_ptr<SettingsManager*> alive = self.lock(); alive && *alive) {
            (*alive)->RatingCallback(answer);
        }
    });
}

void SettingsManager::RatingCallback(platform::ReviewAnswer action) {
    const platform::ServiceSettings& services = platform::ServiceSettings::Current();
    switch (action) {
    case platform::ReviewAnswer::RATE:
        platform::AddressOpener::Current().Open(services.storePage);
        break;
    case platform::ReviewAnswer::FEEDBACK:
        platform::AddressOpener::Current().Open(FeedbackAddress(services.supportMail));
        break;
    default:
        break;
    }
}

std::string SettingsManager::FeedbackAddress(const std::string& supportMail) {
    return "mailto:" + supportMail + "?subject=" + EscapeSpaces(FEEDBACK_SUBJECT) +
           "&body=" + EscapeSpaces("");
}
