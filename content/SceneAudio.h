#pragma once

#include "engine/scene/Component.h"

#include <functional>
#include <future>
#include <memory>

namespace engine {
class AudioClip;
class AudioSource;
} // namespace engine

class AudioManager;
class GameEffects;

namespace content {

/// Owns the two audio sources of the effects root, music and sound effects. When the scene
/// starts it removes both if the developer switch SOUND is off; otherwise, on a device that is
/// heard, it makes the tune on a worker thread and starts it looping once made, so the first
/// frames never wait for it. A silent device (headless runs, the auto-player) makes no music.
class SceneAudio : public engine::Component {
public:
    SceneAudio();
    ~SceneAudio() override;

    /// nullptr once removed.
    engine::AudioSource* Music() const { return mMusic.get(); }
    engine::AudioSource* Effects() const { return mEffects.get(); }
    /// Whether the tune is still being made.
    bool MusicPending() const { return mTune.valid(); }

    /// Told when the sources are removed.
    GameEffects* effects = nullptr;
    AudioManager* audioManager = nullptr;
    /// Makes the tune; called on a worker thread.
    std::function<std::shared_ptr<const engine::AudioClip>()> makeMusic;

protected:
    void Start() override;
    void Update() override;

private:
    void RemoveSources();

    std::unique_ptr<engine::AudioSource> mMusic;
    std::unique_ptr<engine::AudioSource> mEffects;
    std::future<std::shared_ptr<const engine::AudioClip>> mTune;
};

} // namespace content
