#pragma once

#include "engine/audio/AudioDevice.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

/// A device that plays nothing but keeps time: voices end when their clip would have, so the game
/// behaves the same with or without sound, and tests can see what played and for how long.
class SilentAudioDevice : public AudioDevice {
public:
    /// One play as it happened.
    struct PlayRecord {
        VoiceId voice = 0;
        std::string clipName;
        float volume = 0;
        bool loop = false;
        double startedAt = 0;
        /// Seconds heard so far (or in all, once ended).
        double playedSeconds = 0;
        bool ended = false;
        bool stopped = false;
    };

    std::string_view Name() const override { return "silent"; }
    bool IsSilent() const override { return true; }
    VoiceId Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    void StopAll() override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) const override;
    int PlayingCount() const override { return static_cast<int>(mVoices.size()); }
    void Advance(double seconds) override;

    /// Seconds this device has been advanced.
    double Now() const { return mNow; }
    const std::vector<PlayRecord>& Plays() const { return mPlays; }
    /// The current volume of a playing voice, or -1.
    float VoiceVolume(VoiceId voice) const;
    void ClearPlays() { mPlays.clear(); }

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        float volume = 0;
        bool loop = false;
        double position = 0;
        size_t record = 0;
    };
    void End(std::map<VoiceId, Voice>::iterator it, bool stopped);

    std::map<VoiceId, Voice> mVoices;
    std::vector<PlayRecord> mPlays;
    double mNow = 0;
};

} // namespace engine
