#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

/// Building blocks for sounds made in code: every function returns float samples in -1..1 at
/// AudioClip::SAMPLE_RATE, ready for AudioClip::FromFloat.
namespace AudioSynth {

enum class Wave { SINE = 0, SQUARE = 1, TRIANGLE = 2, SAW = 3, MAX_WAVE = 4 };

/// Attack, decay and release in seconds; sustain is a level 0..1. The release ends the sound.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.7f;
    float release = 0.1f;
};

std::vector<float> Silence(float seconds);
std::vector<float> Tone(Wave wave, float frequency, float seconds, float amplitude = 1.0f);
/// A tone gliding from one frequency to another (exponentially, as the ear hears pitch).
std::vector<float> Chirp(Wave wave, float fromFrequency, float toFrequency, float seconds,
                         float amplitude = 1.0f);
/// Several tones at once, scaled so the sum stays within the amplitude.
std::vector<float> Chord(Wave wave, std::span<const float> frequencies, float seconds,
                         float amplitude = 1.0f);
/// White noise from a seeded generator, so a sound is the same on every run.
std::vector<float> Noise(float seconds, float amplitude = 1.0f, uint64_t seed = 1);

/// Shapes the loudness over the whole buffer (the release takes the last seconds).
void ApplyEnvelope(std::vector<float>& samples, const Envelope& envelope);
/// Adds `other` (times `gain`) starting at `atSeconds`, growing the buffer as needed.
void MixInto(std::vector<float>& samples, std::span<const float> other, float gain = 1.0f,
             float atSeconds = 0.0f);
void Append(std::vector<float>& samples, std::span<const float> other);
void Gain(std::vector<float>& samples, float gain);
/// Scales so the loudest sample reaches `peak` (silence stays silent).
void Normalize(std::vector<float>& samples, float peak = 0.9f);

} // namespace AudioSynth
} // namespace engine
