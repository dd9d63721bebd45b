/*
 * Tests sound from sample generation up to playback. The synth's sample vectors are measured
 * directly by counting crossings and peaks, then turned into clips. SilentAudioDevice keeps a
 * record of plays and moves only when Advance is called, which makes timing exact, while the mixer
 * device runs in real time on SDL's dummy driver. The last test installs the global device through
 * Audio::Init and takes it down again with Shutdown.
 */
#include "engine/DebugLog.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSynth.h"
#include "engine/audio/MixerAudioDevice.h"
#include "engine/audio/SilentAudioDevice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>

using namespace engine;
namespace synth = engine::AudioSynth;

namespace {

// Upward zero crossings in [from, to) seconds: the frequency of a clean wave.
int Crossings(const std::vector<float>& samples, float from, float to) {
    // Seconds become sample indices, with the end held to the vector's size. The loop starts one
    // past the first index because each sample is compared with the one before it.
    const size_t a = static_cast<size_t>(from * AudioClip::SAMPLE_RATE);
    const size_t b = std::min(samples.size(), static_cast<size_t>(to * AudioClip::SAMPLE_RATE));
    int count = 0;
    for (size_t i = a + 1; i < b; ++i)
        count += samples[i - 1] < 0.0f && samples[i] >= 0.0f;
    return count;
}

// Largest distance from zero on either side; an empty vector gives 0.
float Peak(const std::vector<float>& samples) {
    float peak = 0;
    for (float s : samples)
        peak = std::max(peak, std::fabs(s));
    return peak;
}

} // namespace

TEST(AudioSynth, WavesHaveTheirPitchAndShape) {
    for (synth::Wave wave :
         {synth::Wave::SINE, synth::Wave::SQUARE, synth::Wave::TRIANGLE, synth::Wave::SAW}) {
        SCOPED_TRACE(static_cast<int>(wave));
        std::vector<float> tone = synth::Tone(wave, 440.0f, 1.0f, 0.5f);
        EXPECT_EQ(tone.size(), 44100u);
        // One second at 440 Hz has 440 rising crossings. The slack of 2 covers waves cut at the
        // edges, such as a first one with no negative sample before it.
        EXPECT_NEAR(Crossings(tone, 0.0f, 1.0f), 440, 2);
        EXPECT_LE(Peak(tone), 0.5f + 1e-6f);
        EXPECT_GE(Peak(tone), 0.49f);
    }
    // A glide from 200 Hz to 800 Hz starts low and ends high.
    std::vector<float> chirp = synth::Chirp(synth::Wave::SINE, 200.0f, 800.0f, 1.0f);
    // A steady 200 Hz would cross 20 times in a tenth of a second and a steady 800 Hz 80 times.
    // The glide is already rising in the first window and still rising in the last, hence about 21
    // and 75.
    EXPECT_NEAR(Crossings(chirp, 0.0f, 0.1f), 21, 3);
    EXPECT_NEAR(Crossings(chirp, 0.9f, 1.0f), 75, 5);

    const float triad[] = {261.6f, 329.6f, 392.0f};
    std::vector<float> chord = synth::Chord(synth::Wave::SINE, triad, 0.5f, 0.9f);
    // Three notes that overlap must still stay within the requested level, without being turned
    // down too far.
    EXPECT_LE(Peak(chord), 0.9f + 1e-5f);
    EXPECT_GT(Peak(chord), 0.5f);

    // The same arguments must repeat the noise sample for sample; changing only the last one must
    // change it.
    EXPECT_EQ(synth::Noise(0.1f, 1.0f, 7), synth::Noise(0.1f, 1.0f, 7));
    EXPECT_NE(synth::Noise(0.1f, 1.0f, 7), synth::Noise(0.1f, 1.0f, 8));
    // A negative length gives no samples instead of wrapping to a huge size.
    EXPECT_TRUE(synth::Tone(synth::Wave::SINE, 440.0f, -1.0f).empty());
}

TEST(AudioSynth, EnvelopeRisesHoldsAndReleasesToSilence) {
    std::vector<float> flat(44100, 1.0f); // 1 s of ones shows the envelope itself
    synth::ApplyEnvelope(flat, {0.1f, 0.1f, 0.5f, 0.2f});
    struct Case {
        float at;
        float level;
    };
    // Rise for 0.1 s, fall to 0.5 over the next 0.1 s, hold, and release over the last 0.2 s. So
    // 0.05 is halfway up, 0.15 halfway from 1 to 0.5, and 0.9 halfway from 0.5 to silence.
    const Case cases[] = {{0.0f, 0.0f},   {0.05f, 0.5f}, {0.1f, 1.0f},
                          {0.15f, 0.75f}, {0.5f, 0.5f},  {0.9f, 0.25f}};
    for (const Case& c : cases)
        EXPECT_NEAR(flat[static_cast<size_t>(c.at * 44100)], c.level, 0.01f) << "at " << c.at;
    EXPECT_NEAR(flat.back(), 0.0f, 1e-4f);

    // An envelope longer than the sound never reads past its end.
    std::vector<float> shortSound(100, 1.0f);
    synth::ApplyEnvelope(shortSound, {1.0f, 1.0f, 0.5f, 1.0f});
    EXPECT_NEAR(shortSound[0], 0.0f, 1e-6f);

    std::vector<float> mixed = synth::Silence(0.1f);
    synth::MixInto(mixed, std::vector<float>(4410, 0.5f), 0.5f, 0.15f);
    // The sound is mixed in at 0.15 s, past the end of the 0.1 s target, so the target must grow:
    // 6615 + 4410 = 11025 samples. The last one is 0.5 at half gain, 0.25.
    EXPECT_EQ(mixed.size(), static_cast<size_t>(0.15 * 44100) + 4410);
    EXPECT_FLOAT_EQ(mixed.back(), 0.25f);
    synth::Normalize(mixed, 0.8f);
    EXPECT_FLOAT_EQ(Peak(mixed), 0.8f);
}

TEST(AudioClip, ConvertsAndClipsSamples) {
    const float samples[] = {0.0f, 1.0f, -1.0f, 2.5f, -7.0f, 0.5f, NAN};
    auto clip = AudioClip::FromFloat("pieceTap", samples);
    // Samples scale by 32767 after clipping to -1 and 1, so the lowest value is -32767. Half scale
    // is 16383.5 and rounds up to 16384, and NaN becomes silence.
    const std::vector<int16_t> expected = {0, 32767, -32767, 32767, -32767, 16384, 0};
    EXPECT_EQ(clip->Samples(), expected);
    EXPECT_EQ(clip->Name(), "pieceTap");
    EXPECT_DOUBLE_EQ(AudioClip::FromInt16("x", std::vector<int16_t>(22050))->Duration(), 0.5);
    // Ids tell clips apart even when name and samples are equal.
    EXPECT_NE(clip->Id(), AudioClip::FromFloat("pieceTap", samples)->Id());
}

// Three voices of a half-second clip end differently: one runs out, one loops on, one is stopped.
// The clock reads 0.2, 0.4, 0.6 and finally 2.6 seconds.
TEST(SilentAudioDevice, VoicesEndWhenTheirClipWouldHave) {
    SilentAudioDevice device;
    auto half = AudioClip::FromInt16("half", std::vector<int16_t>(22050));
    VoiceId once = device.Play(half, 0.8f, false);
    VoiceId looped = device.Play(half, 1.0f, true);
    VoiceId stopped = device.Play(half, 1.0f, false);
    EXPECT_EQ(device.PlayingCount(), 3);
    device.Advance(0.2);
    device.Stop(stopped);
    device.Advance(0.2);
    EXPECT_TRUE(device.IsPlaying(once));
    device.Advance(0.2);
    EXPECT_FALSE(device.IsPlaying(once));
    EXPECT_TRUE(device.IsPlaying(looped));
    device.Advance(2.0);
    EXPECT_TRUE(device.IsPlaying(looped));
    EXPECT_EQ(device.PlayingCount(), 1);

    ASSERT_EQ(device.Plays().size(), 3u);
    const auto& plays = device.Plays();
    EXPECT_EQ(plays[0].clipName, "half");
    EXPECT_FLOAT_EQ(plays[0].volume, 0.8f);
    EXPECT_TRUE(plays[0].ended);
    EXPECT_FALSE(plays[0].stopped);
    // Counts only up to the clip's end, although the device had moved 0.6 s by then; the looped
    // voice collects the full 2.6 s.
    EXPECT_NEAR(plays[0].playedSeconds, 0.5, 1e-9);
    EXPECT_NEAR(plays[1].playedSeconds, 2.6, 1e-9);
    EXPECT_FALSE(plays[1].ended);
    EXPECT_TRUE(plays[2].stopped);
    EXPECT_NEAR(plays[2].playedSeconds, 0.2, 1e-9);
    // Voice 0 means that nothing was started.
    EXPECT_EQ(device.Play(nullptr, 1.0f, false), 0u);
}

TEST(SilentAudioDevice, KeepsOnlyTheLatestPlaysAndStillEndsOlderVoices) {
    SilentAudioDevice device;
    auto loop = AudioClip::FromInt16("loop", std::vector<int16_t>(4410));
    auto tap = AudioClip::FromInt16("tap", std::vector<int16_t>(4410));
    const VoiceId oldest = device.Play(loop, 1.0f, true);
    const std::size_t extra = 10;
    for (std::size_t i = 0; i < SilentAudioDevice::MAX_PLAYS + extra; ++i) {
        // The volume carries the play's number, so the record can show which taps survived. With
        // ten more than fit, the oldest one kept is number 10, at 0.01.
        device.Play(tap, static_cast<float>(i) / 1000.0f, false);
    }
    auto plays = device.Plays();
    ASSERT_EQ(plays.size(), SilentAudioDevice::MAX_PLAYS);
    // Oldest first: the loop and the first taps have gone from the record.
    EXPECT_FLOAT_EQ(plays.front().volume, static_cast<float>(extra) / 1000.0f);
    // Voice ids rise by one with each play, so this shows that the record has no gaps.
    EXPECT_EQ(plays.back().voice, plays.front().voice + SilentAudioDevice::MAX_PLAYS - 1);

    // A voice whose record was overwritten still plays and ends, and leaves the newer records be.
    EXPECT_TRUE(device.IsPlaying(oldest));
    device.Advance(0.2);
    // The taps last 0.1 s and have ended by now, while the loop needs the stop. Its old slot holds
    // a tap, which must not be marked as stopped.
    device.Stop(oldest);
    EXPECT_EQ(device.PlayingCount(), 0);
    for (const auto& play : device.Plays()) {
        EXPECT_TRUE(play.ended);
        EXPECT_FALSE(play.stopped);
        EXPECT_EQ(play.clipName, "tap");
    }
}

TEST(AudioSource, PlayRestartsOneShotsOverlapAndVolumeFollows) {
    SilentAudioDevice device;
    auto music = AudioClip::FromInt16("music", std::vector<int16_t>(44100));
    auto tap = AudioClip::FromInt16("pieceTap", std::vector<int16_t>(4410));
    {
        // The inner scope lets the source be destroyed while the device is still there to be
        // counted.
        AudioSource source(&device);
        source.SetClip(music);
        source.SetLoop(true);
        source.SetVolume(0.5f);
        source.Play();
        source.Play(); // restarts rather than doubling
        EXPECT_EQ(device.PlayingCount(), 1);
        EXPECT_TRUE(source.IsPlaying());

        source.PlayOneShot(tap);
        source.PlayOneShot(tap, 0.5f);
        source.PlayOneShot(tap);
        // The looped music and three taps, since one-shots never replace each other.
        EXPECT_EQ(source.PlayingCount(), 4);

        source.SetMute(true);
        for (const auto& play : device.Plays()) {
            // The record still holds the music voice that the second Play replaced, so voices that
            // are over are skipped.
            if (device.IsPlaying(play.voice)) {
                EXPECT_FLOAT_EQ(device.VoiceVolume(play.voice), 0.0f);
            }
        }
        source.SetMute(false);
        source.SetVolume(1.5f); // clamped
        EXPECT_FLOAT_EQ(source.Volume(), 1.0f);
        // Entry 3 is the tap played at half volume, after two music starts and one tap. Its own
        // 0.5 times the clamped 1.0 gives 0.5; an unclamped 1.5 would give 0.75.
        EXPECT_FLOAT_EQ(device.VoiceVolume(device.Plays()[3].voice), 0.5f);

        device.Advance(0.2); // the taps are over, the looped music is not
        EXPECT_EQ(source.PlayingCount(), 1);
        source.PlayOneShot(tap);
        EXPECT_EQ(device.PlayingCount(), 2);
    }
    // A source that goes away takes its sounds with it.
    EXPECT_EQ(device.PlayingCount(), 0);

    AudioSource muted(&device);
    muted.SetMute(true);
    muted.PlayOneShot(tap);
    // A muted source still starts its sounds, only at volume zero.
    EXPECT_FLOAT_EQ(device.Plays().back().volume, 0.0f);
    muted.SetClip(nullptr);
    muted.Play();
    EXPECT_FALSE(muted.IsPlaying());
}

TEST(MixerAudioDevice, PlaysOverlappingSoundsOnTheDummyDriver) {
    setenv("SDL_AUDIODRIVER", "dummy", 0); // the test runner sets it; a bare run may not
    std::string error;
    auto device = MixerAudioDevice::Open(error);
    ASSERT_TRUE(device) << error;
    auto tap = AudioClip::FromFloat("tap", synth::Tone(synth::Wave::SINE, 880.0f, 0.05f, 0.5f));
    auto hum = AudioClip::FromFloat("hum", synth::Tone(synth::Wave::SINE, 110.0f, 5.0f, 0.5f));

    // More overlapping sounds than the mixer starts with channels for.
    std::vector<VoiceId> voices;
    // Each hum lasts five seconds, so none should run out while the forty are counted.
    for (int i = 0; i < 40; ++i)
        voices.push_back(device->Play(hum, 0.1f, false));
    for (VoiceId voice : voices)
        EXPECT_TRUE(device->IsPlaying(voice));
    EXPECT_EQ(device->PlayingCount(), 40);
    device->Stop(voices[3]);
    EXPECT_FALSE(device->IsPlaying(voices[3]));
    device->StopAll();
    EXPECT_EQ(device->PlayingCount(), 0);

    VoiceId short_ = device->Play(tap, 1.0f, false);
    EXPECT_TRUE(device->IsPlaying(short_));
    // This device plays in real time, so the test polls for up to about a second for a sound of
    // 0.05 s.
    for (int i = 0; i < 100 && device->IsPlaying(short_); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(device->IsPlaying(short_));
    device->Advance(0.0);
    EXPECT_EQ(device->Play(AudioClip::FromInt16("empty", {}), 1.0f, false), 0u);
}

TEST(Audio, NoSoundDeviceRunsSilentAndSaysSoOnce) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // Copied because setenv may invalidate the pointer that getenv returned. The variable is put
    // back, or removed if it was unset, right after Init, so later tests do not inherit the bad
    // driver.
    const std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    DebugLog::ClearRing();
    AudioDevice& device = Audio::Init(true);
    if (before)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");

    EXPECT_TRUE(device.IsSilent());
    int lines = 0;
    for (const std::string& line : DebugLog::Lines())
        lines += line.find("the game runs silent") != std::string::npos;
    EXPECT_EQ(lines, 1);
    AudioSource source; // plays through the installed device
    // 441 samples last 10 ms, so the 20 ms step below outlasts them.
    source.PlayOneShot(AudioClip::FromInt16("x", std::vector<int16_t>(441)));
    EXPECT_EQ(Audio::Device().PlayingCount(), 1);
    Audio::Advance(0.02);
    EXPECT_EQ(Audio::Device().PlayingCount(), 0);
    Audio::Shutdown();
}
