#pragma once

#include "engine/Lifetime.h"
#include "engine/audio/AudioDevice.h"

#include <memory>
#include <vector>

namespace engine {

/// Plays clips with a volume, mute and loop. Play() restarts its own clip; PlayOneShot() overlaps
/// whatever is playing. Volume and mute apply at once to everything it has playing.
class AudioSource {
public:
    /// Plays through `device`, or through Audio::Device() when nullptr.
    explicit AudioSource(AudioDevice* device = nullptr) : mDevice(device) {}
    ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    void SetClip(std::shared_ptr<const AudioClip> clip) { mClip = std::move(clip); }
    const std::shared_ptr<const AudioClip>& Clip() const { return mClip; }
    /// Clamped to 0..1.
    void SetVolume(float volume);
    float Volume() const { return mVolume; }
    void SetMute(bool mute);
    bool Mute() const { return mMute; }
    void SetLoop(bool loop) { mLoop = loop; }
    bool Loop() const { return mLoop; }

    void Play();
    /// Stops the clip and every one-shot.
    void Stop();
    void PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale = 1.0f);
    /// True while its own clip plays.
    bool IsPlaying() const;
    /// Its own clip and one-shots still playing.
    int PlayingCount() const;

    /// Tweens of the volume watch this.
    LifetimeWatch Watch() const { return mLifetime.Watch(); }

private:
    struct OneShot {
        VoiceId voice;
        float scale;
    };
    AudioDevice& Device() const { return mDevice ? *mDevice : Audio::Device(); }
    float Effective(float scale) const { return mMute ? 0.0f : mVolume * scale; }
    void Prune() const;

    AudioDevice* mDevice;
    std::shared_ptr<const AudioClip> mClip;
    float mVolume = 1.0f;
    bool mMute = false;
    bool mLoop = false;
    VoiceId mVoice = 0;
    mutable std::vector<OneShot> mOneShots;
    Lifetime mLifetime;
};

} // namespace engine
