/*
 * Hands a tune from a worker thread to the looping music source: Start launches the work, Update
 * polls for its result, and the sources themselves are touched only by the component's own
 * methods.
 */
#include "content/SceneAudio.h"

#include "audio/AudioManager.h"
#include "debug/DebugSettingsManager.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "presentation/GameEffects.h"

#include <chrono>

namespace content {

SceneAudio::SceneAudio()
    : mMusic(std::make_unique<engine::AudioSource>()),
      mEffects(std::make_unique<engine::AudioSource>()) {
    mMusic->SetLoop(true);
}

// A tune still being made is waited for: the worker reads nothing of the scene.
SceneAudio::~SceneAudio() = default;

void SceneAudio::Start() {
    if (!DebugSettingsManager::Current().SOUND) {
        RemoveSources();
        return;
    }
    if (makeMusic && !engine::Audio::Device().IsSilent()) {
        mTune = std::async(std::launch::async, makeMusic);
    }
}

void SceneAudio::Update() {
    // The zero wait only asks whether the tune is ready, so a frame is never held up.
    if (!mTune.valid() || mTune.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        return;
    }
    // get() empties the future, so this runs once per tune and MusicPending turns false.
    std::shared_ptr<const engine::AudioClip> tune = mTune.get();
    if (mMusic && tune) {
        mMusic->SetClip(std::move(tune));
        mMusic->Play();
    }
}

void SceneAudio::RemoveSources() {
    // The borrowed pointers are cleared before the sources they point to are destroyed.
    if (effects) {
        effects->musicAudio = nullptr;
        effects->effectsAudio = nullptr;
    }
    if (audioManager) {
        audioManager->musicSource = nullptr;
        audioManager->effectsSource = nullptr;
    }
    mMusic.reset();
    mEffects.reset();
}

} // namespace content
