/*
 * Plays clips through SDL_mixer. Play converts a clip once to the output's format, caches that
 * copy by clip id and starts it on a free channel; mMixChannels records, by channel index, which
 * voice each one carries. Stop, SetVolume and IsPlaying find a voice there, and Advance clears
 * ended voices and then frees the copies of clips that are gone.
 */
#include "engine/audio/MixerAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

constexpr int START_CHANNELS = 16;
constexpr int MAX_CHANNELS = 256;

int MixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

} // namespace

std::unique_ptr<MixerAudioDevice> MixerAudioDevice::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(AudioClip::SAMPLE_RATE, AUDIO_S16SYS, 2, 1024) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<MixerAudioDevice> device(new MixerAudioDevice());
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // The output may open with other settings than those asked for, and ChunkFor must convert to
    // the real ones.
    Mix_QuerySpec(&frequency, &format, &channels);
    device->mFrequency = frequency;
    device->mFormat = format;
    device->mChannels = channels;
    const char* driver = SDL_GetCurrentAudioDriver();
    device->mName = std::string("mixer (") + (driver ? driver : "unknown") + ")";
    device->mMixChannels.resize(static_cast<size_t>(Mix_AllocateChannels(START_CHANNELS)));
    return device;
}

MixerAudioDevice::~MixerAudioDevice() {
    // Order matters: channels stop before their chunks are freed, and the mixer closes before the
    // audio subsystem that Open started.
    Mix_HaltChannel(-1);
    for (auto& [id, converted] : mConverted)
        Mix_FreeChunk(converted.chunk);
    mConverted.clear();
    mMixChannels.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudioDevice::ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
    auto found = mConverted.find(clip->Id());
    if (found != mConverted.end())
        return found->second.chunk;

    // Convert once from the clip's mono 16-bit to whatever the output opened with.
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, AudioClip::SAMPLE_RATE, mFormat,
                          static_cast<Uint8>(mChannels), mFrequency) < 0)
        return nullptr;
    const size_t inBytes = clip->Samples().size() * sizeof(int16_t);
    if (inBytes == 0)
        return nullptr;
    Converted converted;
    converted.clip = clip;
    // SDL converts in place, so the buffer needs room for the largest stage: 1,000 samples are
    // 2,000 bytes, and a len_mult of 2 makes that 4,000.
    converted.bytes.resize(inBytes * static_cast<size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(converted.bytes.data(), clip->Samples().data(), inBytes);
    cvt.buf = converted.bytes.data();
    cvt.len = static_cast<int>(inBytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0)
        return nullptr;
    converted.bytes.resize(static_cast<size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
    // The chunk points into our buffer; Mix_FreeChunk leaves the buffer to us.
    converted.chunk =
        Mix_QuickLoad_RAW(converted.bytes.data(), static_cast<Uint32>(converted.bytes.size()));
    if (!converted.chunk)
        return nullptr;
    Mix_Chunk* chunk = converted.chunk;
    // Moving a vector keeps its buffer in place, so the chunk's pointer stays valid; a copy would
    // break it.
    mConverted.emplace(clip->Id(), std::move(converted));
    return chunk;
}

VoiceId MixerAudioDevice::Play(const std::shared_ptr<const AudioClip>& clip, float volume,
                               bool loop) {
    if (!clip)
        return 0;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk)
        return 0;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 && mMixChannels.size() < MAX_CHANNELS) {
        // Every channel busy: overlapping sounds get more channels rather than cutting others.
        const int more = std::min<int>(MAX_CHANNELS, static_cast<int>(mMixChannels.size()) * 2);
        // The table takes the size the mixer reports, so indices match real channels. Requests
        // grow from 16 to 32, 64, 128 and 256; with 256 channels busy, Play returns 0.
        mMixChannels.resize(static_cast<size_t>(Mix_AllocateChannels(more)));
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (channel < 0 || static_cast<size_t>(channel) >= mMixChannels.size())
        return 0;
    // Mixer channels keep their volume between sounds, so each play sets it anew.
    Mix_Volume(channel, MixVolume(volume));
    const VoiceId id = NewVoiceId();
    // Replaces whatever ended voice the slot still held, so that older id is no longer found.
    mMixChannels[static_cast<size_t>(channel)] = Channel{id, clip};
    return id;
}

int MixerAudioDevice::ChannelOf(VoiceId voice) const {
    // Free slots hold voice 0, so searching for 0 would match an unused channel.
    if (voice == 0)
        return -1;
    for (size_t i = 0; i < mMixChannels.size(); ++i)
        if (mMixChannels[i].voice == voice)
            return static_cast<int>(i);
    return -1;
}

void MixerAudioDevice::Stop(VoiceId voice) {
    int channel = ChannelOf(voice);
    if (channel < 0)
        return;
    Mix_HaltChannel(channel);
    mMixChannels[static_cast<size_t>(channel)] = Channel{};
}

void MixerAudioDevice::StopAll() {
    Mix_HaltChannel(-1);
    for (Channel& channel : mMixChannels)
        channel = Channel{};
}

void MixerAudioDevice::SetVolume(VoiceId voice, float volume) {
    int channel = ChannelOf(voice);
    if (channel >= 0)
        Mix_Volume(channel, MixVolume(volume));
}

bool MixerAudioDevice::IsPlaying(VoiceId voice) const {
    int channel = ChannelOf(voice);
    // An ended voice keeps its slot until Advance or a new play clears it, so the mixer is asked
    // as well.
    return channel >= 0 && Mix_Playing(channel) != 0;
}

int MixerAudioDevice::PlayingCount() const {
    int count = 0;
    for (size_t i = 0; i < mMixChannels.size(); ++i)
        if (mMixChannels[i].voice != 0 && Mix_Playing(static_cast<int>(i)))
            ++count;
    return count;
}

void MixerAudioDevice::Advance(double) {
    // Clearing slots comes first: a clip held last by its channel then expires in time for the
    // loop below.
    for (size_t i = 0; i < mMixChannels.size(); ++i)
        if (mMixChannels[i].voice != 0 && !Mix_Playing(static_cast<int>(i)))
            mMixChannels[i] = Channel{};
    // A clip no one holds any more, and that is not playing, gives its converted copy back.
    for (auto it = mConverted.begin(); it != mConverted.end();) {
        if (it->second.clip.expired()) {
            // The chunk goes before the entry, whose bytes it points into.
            Mix_FreeChunk(it->second.chunk);
            it = mConverted.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine
