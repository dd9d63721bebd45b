/*
 * Keeps voices and their records in step with a clock that moves only in Advance. Play adds a
 * voice and a record of the play, Advance moves each voice along and ends those whose clip has run
 * out, and Stop and StopAll end voices early through the same End. A play number ties a voice to
 * its record, which newer plays may overwrite while the voice still runs, so later updates reach
 * it through Record.
 */
#include "engine/audio/SilentAudioDevice.h"

#include <algorithm>
#include <cmath>

namespace engine {

VoiceId SilentAudioDevice::Play(const std::shared_ptr<const AudioClip>& clip, float volume,
                                bool loop) {
    if (!clip)
        return 0;
    const VoiceId id = NewVoiceId();
    const uint64_t play = mPlayCount++;
    // While the ring fills, its size equals the play number, so the slot added here is the one the
    // modulo picks.
    if (mRecords.size() < MAX_PLAYS)
        mRecords.emplace_back();
    // A reused slot keeps its name's storage, so a full record plays without the heap.
    PlayRecord& record = mRecords[play % MAX_PLAYS];
    record.voice = id;
    record.clipName.assign(clip->Name());
    record.volume = std::clamp(volume, 0.0f, 1.0f);
    record.loop = loop;
    record.startedAt = mNow;
    record.playedSeconds = 0;
    record.ended = false;
    record.stopped = false;
    // An empty clip is over as soon as it starts, as it would be on a real device.
    if (clip->SampleCount() == 0 && !loop) {
        record.ended = true;
        return id;
    }
    mVoices.push_back(Voice{id, clip, record.volume, loop, 0.0, play});
    return id;
}

std::vector<SilentAudioDevice::PlayRecord> SilentAudioDevice::Plays() const {
    std::vector<PlayRecord> plays;
    plays.reserve(mRecords.size());
    const uint64_t first = mPlayCount - mRecords.size();
    for (uint64_t play = first; play < mPlayCount; ++play)
        plays.push_back(mRecords[play % MAX_PLAYS]);
    return plays;
}

SilentAudioDevice::PlayRecord* SilentAudioDevice::Record(uint64_t play) {
    // With 300 plays counted and 256 kept, play 44 still has its record and play 43 gives null.
    return mPlayCount - play <= mRecords.size() ? &mRecords[play % MAX_PLAYS] : nullptr;
}

std::vector<SilentAudioDevice::Voice>::iterator SilentAudioDevice::Find(VoiceId voice) {
    return std::find_if(mVoices.begin(), mVoices.end(),
                        [voice](const Voice& v) { return v.id == voice; });
}

std::vector<SilentAudioDevice::Voice>::const_iterator SilentAudioDevice::Find(VoiceId voice) const {
    return std::find_if(mVoices.begin(), mVoices.end(),
                        [voice](const Voice& v) { return v.id == voice; });
}

std::vector<SilentAudioDevice::Voice>::iterator
SilentAudioDevice::End(std::vector<Voice>::iterator it, bool stopped) {
    if (PlayRecord* record = Record(it->play)) {
        record->ended = true;
        record->stopped = stopped;
    }
    return mVoices.erase(it);
}

void SilentAudioDevice::Stop(VoiceId voice) {
    auto it = Find(voice);
    if (it != mVoices.end())
        End(it, true);
}

void SilentAudioDevice::StopAll() {
    while (!mVoices.empty())
        End(mVoices.begin(), true);
}

// Changes only the live voice; the record keeps the volume the play began with.
void SilentAudioDevice::SetVolume(VoiceId voice, float volume) {
    auto it = Find(voice);
    if (it != mVoices.end())
        it->volume = std::clamp(volume, 0.0f, 1.0f);
}

bool SilentAudioDevice::IsPlaying(VoiceId voice) const {
    return Find(voice) != mVoices.end();
}

float SilentAudioDevice::VoiceVolume(VoiceId voice) const {
    auto it = Find(voice);
    return it == mVoices.end() ? -1.0f : it->volume;
}

void SilentAudioDevice::Advance(double seconds) {
    if (seconds <= 0.0)
        return;
    mNow += seconds;
    for (auto it = mVoices.begin(); it != mVoices.end();) {
        Voice& voice = *it;
        const double length = voice.clip->Duration();
        // A 1 s clip at 0.9 s, advanced by 0.25 s, was heard for 0.1 s; a loop is heard for the
        // whole step.
        const double heard = voice.loop ? seconds : std::min(seconds, length - voice.position);
        voice.position += seconds;
        if (PlayRecord* record = Record(voice.play))
            record->playedSeconds += heard;
        if (!voice.loop && voice.position >= length) {
            // End erases the voice, so the reference to it is dead from here and the returned
            // iterator is already the next one.
            it = End(it, false);
            continue;
        }
        // A 2 s loop at 1.5 s, advanced by 1 s, wraps to 0.5 s. Zero lengths are skipped because
        // fmod by zero gives NaN.
        if (voice.loop && length > 0.0)
            voice.position = std::fmod(voice.position, length);
        ++it;
    }
}

} // namespace engine
