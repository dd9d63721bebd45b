#pragma once

#include "engine/audio/AudioDevice.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace engine {

/// Sound through SDL2_mixer. Clips are converted once to the output's format and kept while the
/// clip lives; each play takes a free mixer channel (more are allocated when all are busy).
class MixerAudioDevice : public AudioDevice {
public:
    /// Opens the default output; nullptr (with the reason in `error`) when there is none.
    static std::unique_ptr<MixerAudioDevice> Open(std::string& error);
    ~MixerAudioDevice() override;
    MixerAudioDevice(const MixerAudioDevice&) = delete;
    MixerAudioDevice& operator=(const MixerAudioDevice&) = delete;

    std::string_view Name() const override { return mName; }
    bool IsSilent() const override { return false; }
    VoiceId Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    void StopAll() override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) const override;
    int PlayingCount() const override;
    void Advance(double seconds) override;

private:
    struct Converted {
        std::weak_ptr<const AudioClip> clip;
        std::vector<uint8_t> bytes;
        Mix_Chunk* chunk = nullptr;
    };
    struct Channel {
        VoiceId voice = 0;
        std::shared_ptr<const AudioClip> clip; // kept alive while it plays
    };

    MixerAudioDevice() = default;
    Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip);
    int ChannelOf(VoiceId voice) const;

    std::string mName = "mixer";
    int mFrequency = 0;
    uint16_t mFormat = 0;
    int mChannels = 0;
    std::map<uint64_t, Converted> mConverted;
    std::vector<Channel> mMixChannels;
};

} // namespace engine
