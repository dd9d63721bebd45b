#include "content/Sounds.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSynth.h"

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

/// The frequent small sounds stay quieter than the rare big ones.
float Peak(const std::string& name) {
    if (name == "pieceTap" || name == "match_quiet") {
        return 0.45f;
    }
    if (name == "swipe" || name == "scorePopup") {
        return 0.6f;
    }
    return 0.85f;
}

} // namespace

const std::vector<std::shared_ptr<const AudioClip>>& All() {
    static const std::vector<std::shared_ptr<const AudioClip>> clips = [] {
        std::vector<std::shared_ptr<const AudioClip>> made;
        for (const char* name : NAMES) {
            std::vector<float> samples = Make(name);
            AudioSynth::Normalize(samples, Peak(name));
            made.push_back(AudioClip::FromFloat(name, samples));
        }
        return made;
    }();
    return clips;
}

} // namespace content::Sounds
