#include "engine/audio/SilentAudioDevice.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace engine {

VoiceId SilentAudioDevice::Play(const std::shared_ptr<const AudioClip>& clip, float volume,
                                bool loop) {
    if (!clip)
        return 0;
    const VoiceId id = NewVoiceId();
    PlayRecord record;
    record.voice = id;
    record.clipName = clip->Name();
    record.volume = std::clamp(volume, 0.0f, 1.0f);
    record.loop = loop;
    record.startedAt = mNow;
    mPlays.push_back(record);
    // An empty clip is over as soon as it starts, as it would be on a real device.
    if (clip->SampleCount() == 0 && !loop) {
        mPlays.back().ended = true;
        return id;
    }
    mVoices.emplace(id, Voice{clip, record.volume, loop, 0.0, mPlays.size() - 1});
    return id;
}

void SilentAudioDevice::End(std::map<VoiceId, Voice>::iterator it, bool stopped) {
    if (it->second.record < mPlays.size()) {
        PlayRecord& record = mPlays[it->second.record];
        record.ended = true;
        record.stopped = stopped;
    }
    mVoices.erase(it);
}

void SilentAudioDevice::Stop(VoiceId voice) {
    auto it = mVoices.find(voice);
    if (it != mVoices.end())
        End(it, true);
}

void SilentAudioDevice::StopAll() {
    while (!mVoices.empty())
        End(mVoices.begin(), true);
}

void SilentAudioDevice::SetVolume(VoiceId voice, float volume) {
    auto it = mVoices.find(voice);
    if (it != mVoices.end())
        it->second.volume = std::clamp(volume, 0.0f, 1.0f);
}

bool SilentAudioDevice::IsPlaying(VoiceId voice) const {
    return mVoices.count(voice) == 1;
}

float SilentAudioDevice::VoiceVolume(VoiceId voice) const {
    auto it = mVoices.find(voice);
    return it == mVoices.end() ? -1.0f : it->second.volume;
}

void SilentAudioDevice::Advance(double seconds) {
    if (seconds <= 0.0)
        return;
    mNow += seconds;
    for (auto it = mVoices.begin(); it != mVoices.end();) {
        Voice& voice = it->second;
        const double length = voice.clip->Duration();
        const double heard = voice.loop ? seconds : std::min(seconds, length - voice.position);
        voice.position += seconds;
        if (voice.record < mPlays.size())
            mPlays[voice.record].playedSeconds += heard;
        if (!voice.loop && voice.position >= length) {
            auto next = std::next(it);
            End(it, false);
            it = next;
            continue;
        }
        if (voice.loop && length > 0.0)
            voice.position = std::fmod(voice.position, length);
        ++it;
    }
}

} // namespace engine
