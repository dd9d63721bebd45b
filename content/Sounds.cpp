#include "content/Sounds.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSynth.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace engine;
using engine::AudioSynth::Wave;

namespace content::Sounds {

namespace {

std::vector<float> Shaped(std::vector<float> samples, AudioSynth::Envelope envelope) {
    AudioSynth::ApplyEnvelope(samples, envelope);
    return samples;
}

std::vector<float> Pluck(Wave wave, float frequency, float seconds, float amplitude = 1.0f) {
    return Shaped(AudioSynth::Tone(wave, frequency, seconds, amplitude),
                  {0.002f, seconds * 0.3f, 0.35f, seconds * 0.5f});
}

/// Notes one after another, each `step` seconds after the last.
std::vector<float> Arpeggio(Wave wave, std::initializer_list<float> notes, float step,
                            float noteLength, float amplitude = 1.0f) {
    std::vector<float> out;
    float at = 0;
    for (float note : notes) {
        AudioSynth::MixInto(out, Pluck(wave, note, noteLength, amplitude), 1.0f, at);
        at += step;
    }
    return out;
}

/// A "voice": a vowel-like buzz sliding in pitch, standing in for the spoken lines.
std::vector<float> Voice(std::initializer_list<std::pair<float, float>> glides, float seconds) {
    std::vector<float> out;
    float at = 0;
    for (const auto& [from, to] : glides) {
        std::vector<float> part = AudioSynth::Chirp(Wave::SAW, from, to, seconds, 0.5f);
        AudioSynth::MixInto(part, AudioSynth::Chirp(Wave::SINE, from * 2, to * 2, seconds, 0.5f));
        AudioSynth::ApplyEnvelope(part, {0.03f, 0.05f, 0.8f, seconds * 0.4f});
        AudioSynth::MixInto(out, part, 1.0f, at);
        at += seconds * 0.9f;
    }
    return out;
}

std::vector<float> Make(const std::string& name) {
    if (name == "pieceTap") {
        return Pluck(Wave::TRIANGLE, 880, 0.07f, 0.7f);
    }
    if (name == "swipe") {
        std::vector<float> whoosh =
            Shaped(AudioSynth::Noise(0.16f, 0.5f, 7), {0.04f, 0.04f, 0.5f, 0.08f});
        AudioSynth::MixInto(whoosh, Shaped(AudioSynth::Chirp(Wave::SINE, 300, 700, 0.16f, 0.4f),
                                           {0.02f, 0.05f, 0.5f, 0.08f}));
        return whoosh;
    }
    if (name == "match_quiet") {
        return Arpeggio(Wave::SINE, {1046.5f, 1568.0f}, 0.045f, 0.12f, 0.5f);
    }
    if (name == "cageBreak1") {
        std::vector<float> crash =
            Shaped(AudioSynth::Noise(0.3f, 0.8f, 11), {0.001f, 0.06f, 0.3f, 0.2f});
        AudioSynth::MixInto(crash, Pluck(Wave::SQUARE, 1318.5f, 0.2f, 0.25f), 1.0f, 0.01f);
        AudioSynth::MixInto(crash, Pluck(Wave::SQUARE, 1760.0f, 0.2f, 0.2f), 1.0f, 0.06f);
        return crash;
    }
    if (name == "booster1") {
        std::vector<float> zap = Shaped(AudioSynth::Chirp(Wave::SAW, 200, 1600, 0.35f, 0.6f),
                                        {0.005f, 0.1f, 0.6f, 0.15f});
        AudioSynth::MixInto(zap,
                            Shaped(AudioSynth::Noise(0.35f, 0.3f, 3), {0.005f, 0.1f, 0.4f, 0.2f}));
        return zap;
    }
    if (name == "booster3") {
        std::vector<float> boom =
            Shaped(AudioSynth::Chirp(Wave::SINE, 180, 40, 0.6f, 1.0f), {0.002f, 0.2f, 0.5f, 0.3f});
        AudioSynth::MixInto(boom,
                            Shaped(AudioSynth::Noise(0.6f, 0.6f, 5), {0.002f, 0.15f, 0.3f, 0.35f}));
        AudioSynth::MixInto(
            boom, Arpeggio(Wave::TRIANGLE, {784, 1046.5f, 1318.5f, 1568}, 0.05f, 0.2f, 0.4f), 1.0f,
            0.1f);
        return boom;
    }
    if (name == "rocketGoalPickup") {
        std::vector<float> rocket =
            Shaped(AudioSynth::Noise(0.7f, 0.5f, 13), {0.2f, 0.1f, 0.7f, 0.3f});
        AudioSynth::MixInto(rocket, Shaped(AudioSynth::Chirp(Wave::TRIANGLE, 220, 880, 0.7f, 0.5f),
                                           {0.1f, 0.1f, 0.7f, 0.3f}));
        return rocket;
    }
    if (name == "scorePopup") {
        return Arpeggio(Wave::SQUARE, {1318.5f, 1975.5f}, 0.06f, 0.1f, 0.35f);
    }
    if (name == "missionComplete1") {
        // Major arpeggio up to a held chord.
        std::vector<float> fanfare =
            Arpeggio(Wave::TRIANGLE, {523.25f, 659.25f, 783.99f, 1046.5f}, 0.12f, 0.25f, 0.7f);
        const float chord[] = {523.25f, 659.25f, 783.99f, 1046.5f};
        AudioSynth::MixInto(
            fanfare,
            Shaped(AudioSynth::Chord(Wave::TRIANGLE, chord, 0.9f, 0.8f), {0.02f, 0.2f, 0.6f, 0.5f}),
            1.0f, 0.48f);
        return fanfare;
    }
    if (name == "missionCompletedVoice1") {
        return Voice({{260, 340}, {340, 300}, {300, 420}}, 0.22f);
    }
    if (name == "sfx_lose") {
        return Arpeggio(Wave::SQUARE, {392.0f, 369.99f, 349.23f, 293.66f}, 0.22f, 0.35f, 0.4f);
    }
    if (name == "missionFailedVoice1") {
        return Voice({{240, 200}, {200, 150}}, 0.3f);
    }
    return AudioSynth::Silence(0.05f);
}

/// Loudness (RMS, dB of full scale) each effect is brought to: the frequent small sounds sit a
/// little under the rare big ones, all within a few dB, so no effect jumps out of the mix.
float LoudnessDb(const std::string& name) {
    if (name == "pieceTap" || name == "match_quiet" || name == "swipe") {
        return -16.0f;
    }
    return -14.0f;
}
constexpr float PEAK_CEILING = 0.89f; // -1 dB

/// Scales the clip to the loudness, then down again if that would take a peak past the ceiling.
void Level(std::vector<float>& samples, float loudnessDb) {
    double sum = 0.0;
    float peak = 0.0f;
    for (const float s : samples) {
        sum += static_cast<double>(s) * s;
        peak = std::max(peak, std::fabs(s));
    }
    if (samples.empty() || sum <= 0.0 || peak <= 0.0f) {
        return;
    }
    const float rms = static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
    float gain = std::pow(10.0f, loudnessDb / 20.0f) / rms;
    gain = std::min(gain, PEAK_CEILING / peak);
    for (float& s : samples) {
        s *= gain;
    }
}

/// Four bars of a slow progression: a soft pad, a bass note and a plucked arpeggio per bar. Every
/// voice has died away by the end of its bar, so the loop point is silent on both sides.
std::vector<float> Tune() {
    constexpr float BEAT = 60.0f / 92.0f;
    constexpr float BAR = 4 * BEAT;
    // Cmaj7, Am7, Fmaj7, G6: root for the bass, four notes for the pad and the arpeggio.
    const float chords[4][4] = {{261.63f, 329.63f, 392.00f, 493.88f},
                                {220.00f, 261.63f, 329.63f, 392.00f},
                                {174.61f, 220.00f, 261.63f, 329.63f},
                                {196.00f, 246.94f, 293.66f, 329.63f}};
    std::vector<float> out = AudioSynth::Silence(4 * BAR);
    for (int bar = 0; bar < 4; ++bar) {
        const float at = bar * BAR;
        std::vector<float> pad = AudioSynth::Chord(Wave::SINE, chords[bar], BAR, 0.35f);
        AudioSynth::ApplyEnvelope(pad, {0.6f, 0.4f, 0.8f, 1.2f});
        AudioSynth::MixInto(out, pad, 1.0f, at);
        AudioSynth::MixInto(out, Pluck(Wave::SINE, chords[bar][0] / 2, BAR * 0.9f, 0.5f), 1.0f, at);
        const int order[8] = {0, 2, 1, 3, 2, 1, 3, 2};
        for (int step = 0; step < 8; ++step) {
            const float note = chords[bar][order[step]] * 2;
            const float length = step == 7 ? BEAT * 0.45f : BEAT * 0.9f;
            AudioSynth::MixInto(out, Pluck(Wave::TRIANGLE, note, length, 0.22f), 1.0f,
                                at + step * BEAT / 2);
        }
    }
    out.resize(static_cast<std::size_t>(4 * BAR * AudioClip::SAMPLE_RATE));
    return out;
}

} // namespace

std::shared_ptr<const AudioClip> Music() {
    static const std::shared_ptr<const AudioClip> clip = [] {
        std::vector<float> samples = Tune();
        // Under the effects, never over them.
        AudioSynth::Normalize(samples, 0.35f);
        return AudioClip::FromFloat(MUSIC, samples);
    }();
    return clip;
}

const std::vector<std::shared_ptr<const AudioClip>>& All() {
    static const std::vector<std::shared_ptr<const AudioClip>> clips = [] {
        std::vector<std::shared_ptr<const AudioClip>> made;
        for (const char* name : NAMES) {
            std::vector<float> samples = Make(name);
            Level(samples, LoudnessDb(name));
            made.push_back(AudioClip::FromFloat(name, samples));
        }
        return made;
    }();
    return clips;
}

} // namespace content::Sounds
