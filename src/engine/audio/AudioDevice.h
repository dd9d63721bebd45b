#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace engine {

/// One sound playing on a device; 0 is no voice.
using VoiceId = uint64_t;

/// Where sounds go: a real output or silence. Volumes are 0..1.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    virtual std::string_view Name() const = 0;
    /// True when nothing is heard (no sound device, headless runs).
    virtual bool IsSilent() const = 0;

    /// Starts the clip; several plays of one clip overlap. Returns 0 when it cannot play.
    virtual VoiceId Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void StopAll() = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    /// False once the voice has ended, was stopped, or never existed.
    virtual bool IsPlaying(VoiceId voice) const = 0;
    virtual int PlayingCount() const = 0;

    /// Once per frame: the silent device moves its voices on; a real one frees what has ended.
    virtual void Advance(double seconds) = 0;

protected:
    /// Voice ids are unique across devices, so a stale id never names a voice of a new device.
    static VoiceId NewVoiceId();
};

/// The device the game plays through.
class Audio {
public:
    /// Opens the sound output, or falls back to a silent device (saying so once in the log) when
    /// there is none or `allowSound` is false. Replaces any device opened before.
    static AudioDevice& Init(bool allowSound = true);
    /// The current device; a silent one when Init was never called.
    static AudioDevice& Device();
    /// Installs a device (tests); nullptr goes back to none.
    static void SetDevice(std::unique_ptr<AudioDevice> device);
    static void Advance(double seconds) { Device().Advance(seconds); }
    static void Shutdown() { SetDevice(nullptr); }

private:
    static std::unique_ptr<AudioDevice> sDevice;
};

} // namespace engine
