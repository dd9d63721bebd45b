#pragma once

#include "engine/audio/AudioDevice.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// A device that plays nothing but keeps time: voices end when their clip would have, so the game
/// behaves the same with or without sound, and tests can see what played and for how long. It
/// remembers the last MAX_PLAYS plays, so that a game left running never piles them up, and once
/// its record is full it plays without touching the heap.
class SilentAudioDevice : public AudioDevice {
public:
    static constexpr std::size_t MAX_PLAYS = 256;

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
    /// The remembered plays, oldest first.
    std::vector<PlayRecord> Plays() const;
    /// The current volume of a playing voice, or -1.
    float VoiceVolume(VoiceId voice) const;

private:
    struct Voice {
        VoiceId id = 0;
        std::shared_ptr<const AudioClip> clip;
        float volume = 0;
        bool loop = false;
        double position = 0;
        /// The number of the voice's play among all plays so far.
        uint64_t play = 0;
    };
    std::vector<Voice>::iterator Find(VoiceId voice);
    std::vector<Voice>::const_iterator Find(VoiceId voice) const;
    /// The record of a play, or null once newer plays have taken its place.
    PlayRecord* Record(uint64_t play);
    std::vector<Voice>::iterator End(std::vector<Voice>::iterator it, bool stopped);

    std::vector<Voice> mVoices;
    /// A ring of the last MAX_PLAYS records; play n is at n % MAX_PLAYS.
    std::vector<PlayRecord> mRecords;
    uint64_t mPlayCount = 0;
    double mNow = 0;
};

} // namespace engine
