#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

/// A sound held in memory: mono 16-bit samples at 44.1 kHz. Clips are shared (devices keep one
/// alive while it plays), so make them with the Create functions.
class AudioClip {
public:
    static constexpr int SAMPLE_RATE = 44100;

    /// From float samples in -1..1 (values outside are clipped).
    static std::shared_ptr<AudioClip> FromFloat(std::string name, std::span<const float> samples);
    static std::shared_ptr<AudioClip> FromInt16(std::string name, std::span<const int16_t> samples);

    const std::string& Name() const { return mName; }
    const std::vector<int16_t>& Samples() const { return mSamples; }
    int SampleCount() const { return static_cast<int>(mSamples.size()); }
    double Duration() const { return static_cast<double>(mSamples.size()) / SAMPLE_RATE; }
    /// Unique per clip for the process; devices key their converted copies by it.
    uint64_t Id() const { return mId; }

private:
    AudioClip(std::string name, std::vector<int16_t> samples);

    std::string mName;
    std::vector<int16_t> mSamples;
    uint64_t mId;
};

} // namespace engine
