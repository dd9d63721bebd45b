/*
 * Tracks the voices one source has started: a main voice for its clip and a list of one-shots,
 * each with its own volume scale. Changes of volume or mute go through SetVolume to all of these
 * voices; ended one-shots leave the list when Prune asks the device.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

namespace engine {

AudioSource::~AudioSource() {
    // A source that is gone must not leave sounds no one can stop.
    if (mVoice || !mOneShots.empty())
        Stop();
}

void AudioSource::Prune() const {
    AudioDevice& device = Device();
    std::erase_if(mOneShots, [&](const OneShot& shot) { return !device.IsPlaying(shot.voice); });
}

void AudioSource::SetVolume(float volume) {
    mVolume = std::clamp(volume, 0.0f, 1.0f);
    AudioDevice& device = Device();
    if (mVoice)
        device.SetVolume(mVoice, Effective(1.0f));
    Prune();
    for (const OneShot& shot : mOneShots)
        device.SetVolume(shot.voice, Effective(shot.scale));
}

void AudioSource::SetMute(bool mute) {
    mMute = mute;
    // mVolume keeps its value while muted; sending it again makes Effective give 0, or the old
    // level after unmuting.
    SetVolume(mVolume);
}

void AudioSource::Play() {
    AudioDevice& device = Device();
    // Stopped before its id is overwritten, or the old voice would play on out of reach.
    if (mVoice)
        device.Stop(mVoice);
    mVoice = mClip ? device.Play(mClip, Effective(1.0f), mLoop) : 0;
}

void AudioSource::Stop() {
    AudioDevice& device = Device();
    if (mVoice)
        device.Stop(mVoice);
    mVoice = 0;
    for (const OneShot& shot : mOneShots)
        device.Stop(shot.voice);
    mOneShots.clear();
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale) {
    if (!clip)
        return;
    Prune();
    const float scale = std::max(0.0f, volumeScale);
    VoiceId voice = Device().Play(clip, std::min(1.0f, Effective(scale)), false);
    if (voice)
        mOneShots.push_back({voice, scale});
}

bool AudioSource::IsPlaying() const {
    return mVoice && Device().IsPlaying(mVoice);
}

int AudioSource::PlayingCount() const {
    Prune();
    return static_cast<int>(mOneShots.size()) + (IsPlaying() ? 1 : 0);
}

} // namespace engine
