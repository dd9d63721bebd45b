/*
 * Makes and shapes float sample buffers. Generators turn seconds into a length with SampleCount;
 * Tone runs through Chirp, which steps a phase and reads Shape at each sample, and Chord layers
 * tones with MixInto. The shaping functions change a buffer in place, so their order matters:
 * Normalize, run last, sets the final peak.
 */
#include "engine/audio/AudioSynth.h"

#include "engine/Random.h"
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::AudioSynth {

namespace {

constexpr float RATE = static_cast<float>(AudioClip::SAMPLE_RATE);

size_t SampleCount(float seconds) {
    return seconds > 0.0f ? static_cast<size_t>(std::lround(seconds * RATE)) : 0;
}

// One period of the wave at phase 0..1.
float Shape(Wave wave, double phase) {
    // Keeps only the fraction, so a running phase can grow past 1: 2.25 reads the wave at 0.25.
    phase -= std::floor(phase);
    switch (wave) {
    case Wave::SINE:
        return static_cast<float>(std::sin(2.0 * std::numbers::pi * phase));
    case Wave::SQUARE:
        return phase < 0.5 ? 1.0f : -1.0f;
    case Wave::TRIANGLE:
        return static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
    case Wave::SAW:
        return static_cast<float>(2.0 * phase - 1.0);
    case Wave::MAX_WAVE:
        break;
    }
    return 0.0f;
}

} // namespace

std::vector<float> Silence(float seconds) {
    return std::vector<float>(SampleCount(seconds), 0.0f);
}

std::vector<float> Tone(Wave wave, float frequency, float seconds, float amplitude) {
    return Chirp(wave, frequency, frequency, seconds, amplitude);
}

std::vector<float> Chirp(Wave wave, float fromFrequency, float toFrequency, float seconds,
                         float amplitude) {
    std::vector<float> out(SampleCount(seconds));
    // A frequency of zero or less gives silence of the full length, so timing holds and the ratio
    // below never divides by zero.
    if (out.empty() || fromFrequency <= 0.0f || toFrequency <= 0.0f)
        return std::vector<float>(out.size(), 0.0f);
    // The phase is the running sum of the frequency, so a glide has no clicks.
    const double ratio = static_cast<double>(toFrequency) / fromFrequency;
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] = amplitude * Shape(wave, phase);
        const double t = static_cast<double>(i) / out.size();
        // Each step is the share of a cycle that one sample covers. Going from 220 to 880 the
        // ratio is 4, so halfway the frequency is 220 * 4^0.5 = 440.
        phase += fromFrequency * std::pow(ratio, t) / RATE;
    }
    return out;
}

std::vector<float> Chord(Wave wave, std::span<const float> frequencies, float seconds,
                         float amplitude) {
    std::vector<float> out = Silence(seconds);
    if (frequencies.empty())
        return out;
    // Three notes at amplitude 0.9 get 0.3 each, so even aligned peaks add up to 0.9.
    const float each = amplitude / static_cast<float>(frequencies.size());
    for (float frequency : frequencies)
        MixInto(out, Tone(wave, frequency, seconds, each));
    return out;
}

std::vector<float> Noise(float seconds, float amplitude, uint64_t seed) {
    RandomGenerator random(seed);
    std::vector<float> out(SampleCount(seconds));
    for (float& s : out)
        s = amplitude * random.Range(-1.0f, 1.0f);
    return out;
}

void ApplyEnvelope(std::vector<float>& samples, const Envelope& envelope) {
    const size_t n = samples.size();
    const size_t attack = std::min(n, SampleCount(envelope.attack));
    // Attack takes its samples first, then decay, then release, each cut to what is left, so the
    // subtractions can't wrap: with 100 samples, 60 of attack and 60 of decay leave decay 40 and
    // release 0.
    const size_t decay = std::min(n - attack, SampleCount(envelope.decay));
    const size_t release = std::min(n - attack - decay, SampleCount(envelope.release));
    const size_t releaseStart = n - release;
    const float sustain = std::clamp(envelope.sustain, 0.0f, 1.0f);
    for (size_t i = 0; i < n; ++i) {
        float level;
        if (i < attack)
            level = static_cast<float>(i) / attack;
        else if (i < attack + decay)
            level = 1.0f - (1.0f - sustain) * static_cast<float>(i - attack) / decay;
        else
            level = sustain;
        // With no release, releaseStart is n and the division is never reached. A release of 4
        // samples scales by 1, 0.75, 0.5 and 0.25.
        if (i >= releaseStart)
            level *= static_cast<float>(n - i) / release;
        samples[i] *= level;
    }
}

void MixInto(std::vector<float>& samples, std::span<const float> other, float gain,
             float atSeconds) {
    const size_t offset = SampleCount(atSeconds);
    if (samples.size() < offset + other.size())
        samples.resize(offset + other.size(), 0.0f);
    for (size_t i = 0; i < other.size(); ++i)
        samples[offset + i] += gain * other[i];
}

void Append(std::vector<float>& samples, std::span<const float> other) {
    samples.insert(samples.end(), other.begin(), other.end());
}

void Gain(std::vector<float>& samples, float gain) {
    for (float& s : samples)
        s *= gain;
}

void Normalize(std::vector<float>& samples, float peak) {
    float loudest = 0.0f;
    for (float s : samples)
        loudest = std::max(loudest, std::fabs(s));
    // A loudest sample of 0.45 and a peak of 0.9 double everything; silence skips the division by
    // zero.
    if (loudest > 0.0f)
        Gain(samples, peak / loudest);
}

} // namespace engine::AudioSynth
