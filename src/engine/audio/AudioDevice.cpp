/*
 * Holds the one device the game plays through and swaps it on request. Init tries the real output
 * and falls back to silence, so callers get a device either way.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/DebugLog.h"
#include "engine/audio/MixerAudioDevice.h"
#include "engine/audio/SilentAudioDevice.h"

#include <atomic>

namespace engine {

std::unique_ptr<AudioDevice> Audio::sDevice;

VoiceId AudioDevice::NewVoiceId() {
    static std::atomic<VoiceId> sNext{1};
    return sNext++;
}

AudioDevice& Audio::Init(bool allowSound) {
    sDevice.reset(); // a device already open releases the output first
    if (allowSound) {
        std::string error;
        sDevice = MixerAudioDevice::Open(error);
        if (sDevice)
            return *sDevice;
        DebugLog::LogWarning("audio: no sound device (" + error + "); the game runs silent");
    } else {
        DebugLog::Log("audio: sound is off; the game runs silent");
    }
    sDevice = std::make_unique<SilentAudioDevice>();
    return *sDevice;
}

// Creates the silent device on first use, also after Shutdown. The reference is good only until
// Init or SetDevice replaces the device.
AudioDevice& Audio::Device() {
    if (!sDevice)
        sDevice = std::make_unique<SilentAudioDevice>();
    return *sDevice;
}

void Audio::SetDevice(std::unique_ptr<AudioDevice> device) {
    sDevice = std::move(device);
}

} // namespace engine
