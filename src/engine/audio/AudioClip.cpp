/*
 * Builds clips from float or 16-bit samples, copying the caller's data so a clip outlives the span
 * it came from. Both factories end in the private constructor, which gives each clip its id.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {

namespace {
std::atomic<uint64_t> sNextClipId{1};
}

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples)
    : mName(std::move(name)), mSamples(std::move(samples)), mId(sNextClipId++) {}

std::shared_ptr<AudioClip> AudioClip::FromFloat(std::string name, std::span<const float> samples) {
    std::vector<int16_t> converted(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        float s = samples[i];
        // NaN would survive the clamp; silence is the only sane value for it.
        s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
        // Scaling by 32767 keeps both ends symmetric: 1 gives 32767, -1 gives -32767, and 0.5
        // (16383.5) rounds away from zero to 16384.
        converted[i] = static_cast<int16_t>(std::lround(s * 32767.0f));
    }
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), std::move(converted)));
}

std::shared_ptr<AudioClip> AudioClip::FromInt16(std::string name,
                                                std::span<const int16_t> samples) {
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), std::vector<int16_t>(samples.begin(), samples.end())));
}

} // namespace engine
