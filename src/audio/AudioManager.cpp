/*
 * Plays sound effects by name: the attached manager publishes itself as the shared instance, and
 * playing searches the scene's clip list first, then uses the effects source.
 */
#include "audio/AudioManager.h"

#include "engine/DebugLog.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

#include <string>

AudioManager::~AudioManager() {
    // Another manager may have attached since, so only the current holder clears the pointer.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void AudioManager::Attached() {
    Instance = this;
}

std::shared_ptr<const engine::AudioClip> AudioManager::GetClip(std::string_view name) const {
    for (const auto& clip : audioClips) {
        if (clip && clip->Name() == name) {
            return clip;
        }
    }
    return nullptr;
}

void AudioManager::PlayEffect(std::string_view name) {
    std::shared_ptr<const engine::AudioClip> clip = GetClip(name);
    if (!clip) {
        engine::DebugLog::LogError("Missing audio clip: " + std::string(name));
        return;
    }
    if (effectsSource) {
        effectsSource->PlayOneShot(clip);
    }
}
