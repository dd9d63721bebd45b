/*
 * Moves play heads along their tracks and calls the actions and clips they meet. UpdateAll walks
 * the shared list of live players and hands each its delta; Advance splits that into laps, and in
 * each lap fires actions first, then clips. Callbacks may call back into their player, so Play,
 * Stop and SetTime bump a generation number, and a pass that finds it changed gives up without
 * touching the new state.
 */
#include "engine/timeline/TimelinePlayer.h"

#include <algorithm>

namespace engine {

std::vector<TimelinePlayer*> TimelinePlayer::sPlayers;
int TimelinePlayer::sUpdating = 0;

TimelineTrack& TimelineTrack::AddAction(double time, std::function<void()> action) {
    mActions.push_back(Action{std::max(0.0, time), std::move(action)});
    // The stable sort keeps actions with equal times in the order they were added.
    std::stable_sort(mActions.begin(), mActions.end(),
                     [](const Action& a, const Action& b) { return a.time < b.time; });
    return *this;
}

TimelineTrack& TimelineTrack::AddClip(double start, double duration,
                                      std::function<void(float)> onProgress) {
    mClips.push_back(Clip{std::max(0.0, start), std::max(0.0, duration), std::move(onProgress)});
    return *this;
}

double TimelineTrack::End() const {
    double end = 0.0;
    for (const Action& a : mActions)
        end = std::max(end, a.time);
    for (const Clip& c : mClips)
        end = std::max(end, c.start + c.duration);
    return end;
}

TimelinePlayer::TimelinePlayer() {
    sPlayers.push_back(this);
}

TimelinePlayer::~TimelinePlayer() {
    auto it = std::find(sPlayers.begin(), sPlayers.end(), this);
    if (it == sPlayers.end())
        return;
    // While UpdateAll walks the list, leave a hole instead of shifting it.
    if (sUpdating > 0)
        *it = nullptr;
    else
        sPlayers.erase(it);
}

TimelineTrack& TimelinePlayer::AddTrack(std::string name) {
    mTracks.emplace_back(std::move(name));
    return mTracks.back();
}

TimelineTrack* TimelinePlayer::FindTrack(const std::string& name) {
    for (TimelineTrack& track : mTracks)
        if (track.Name() == name)
            return &track;
    return nullptr;
}

double TimelinePlayer::Duration() const {
    // A negative mDuration means no length was set; the tracks are then measured on each call, so
    // later additions count.
    if (mDuration >= 0.0)
        return mDuration;
    double end = 0.0;
    for (const TimelineTrack& track : mTracks)
        end = std::max(end, track.End());
    return end;
}

void TimelinePlayer::Play() {
    ++mGeneration;
    const unsigned generation = mGeneration;
    mTime = 0.0;
    mPlaying = true;
    mStarted = true;
    PassActions(0.0, 0.0, true);
    // An action at time 0 may have paused, stopped or restarted the player; the clips of this
    // start are then left alone.
    if (generation == mGeneration && mPlaying)
        RunClips(0.0, 0.0);
}

void TimelinePlayer::Resume() {
    if (mStarted)
        mPlaying = true;
}

void TimelinePlayer::Stop() {
    ++mGeneration;
    mPlaying = false;
    mStarted = false;
    mTime = 0.0;
}

void TimelinePlayer::SetTime(double seconds) {
    ++mGeneration;
    mTime = std::clamp(seconds, 0.0, Duration());
    // With both ends equal, only clips that contain the new time are called; clips jumped over do
    // not get their final 1.
    RunClips(mTime, mTime);
}

void TimelinePlayer::Advance(double seconds) {
    // Written as a negated comparison so that NaN is turned away too.
    if (!mPlaying || !(seconds > 0.0))
        return;
    const unsigned generation = mGeneration;
    const double duration = Duration();
    double from = mTime;
    double to = mTime + seconds;
    // A looping timeline may wrap more than once in a long frame; each lap passes its actions.
    while (true) {
        // With length 2, looping from 1.5 by 3 s gives to = 4.5 and runs 1.5 to 2, then 0 to 2,
        // then 0 to 0.5.
        const double end = std::min(to, duration);
        const double pausedAt = PassActions(from, end, false);
        if (generation != mGeneration)
            return;
        if (pausedAt >= 0.0) {
            // An action paused the player: the play head stays where that action sits.
            RunClips(from, pausedAt);
            if (generation == mGeneration)
                mTime = pausedAt;
            return;
        }
        RunClips(from, end);
        if (generation != mGeneration)
            return;
        mTime = end;
        if (to < duration)
            return;
        // A zero length must end here even when looping: to would never shrink and the loop would
        // not finish.
        if (mWrapMode == WrapMode::HOLD || duration <= 0.0) {
            mPlaying = false;
            return;
        }
        to -= duration;
        from = 0.0;
        mTime = 0.0;
        // The next pass leaves out its starting time, so actions at exactly 0 need this pass of
        // their own.
        PassActions(0.0, 0.0, true);
        if (generation != mGeneration || !mPlaying)
            return;
    }
}

double TimelinePlayer::PassActions(double from, double to, bool includeFrom) {
    const unsigned generation = mGeneration;
    // Gather first: an action may add to a track while the pass runs.
    std::vector<std::pair<double, std::function<void()>>> due;
    for (const TimelineTrack& track : mTracks)
        for (const auto& a : track.mActions)
            if ((a.time > from || (includeFrom && a.time == from)) && a.time <= to)
                due.emplace_back(a.time, a.action);
    // Merges the tracks into one order by time; equal times keep track order.
    std::stable_sort(due.begin(), due.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [time, action] : due) {
        if (action)
            action();
        // Checked before mPlaying: Stop changes both, and must not be taken for a pause, or the
        // caller would put the play head back at this action.
        if (generation != mGeneration)
            return -1.0;
        if (!mPlaying)
            return time;
    }
    return -1.0;
}

void TimelinePlayer::RunClips(double from, double to) {
    const unsigned generation = mGeneration;
    // The callbacks are copied out first, since one of them may add clips or tracks while the
    // calls run.
    std::vector<std::pair<std::function<void(float)>, float>> calls;
    for (const TimelineTrack& track : mTracks)
        for (const auto& c : track.mClips) {
            const double end = c.start + c.duration;
            const bool inside = to >= c.start && to <= end;
            // Strict on from, so a clip whose end was hit exactly last frame is not finished
            // twice. A clip over 1 to 2 gets its 1 in the frame from 1.9 to 2.1 and nothing after.
            const bool passedEnd = from < end && to > end;
            if (!inside && !passedEnd)
                continue;
            // A clip of no length has no span to divide by and goes straight to 1.
            const double progress =
                c.duration > 0.0 ? (std::min(to, end) - c.start) / c.duration : 1.0;
            calls.emplace_back(c.onProgress, static_cast<float>(std::clamp(progress, 0.0, 1.0)));
        }
    for (auto& [call, progress] : calls) {
        if (call)
            call(progress);
        if (generation != mGeneration)
            return;
    }
}

bool TimelinePlayer::AnyPlaying() {
    // Holes left by players destroyed during UpdateAll are null.
    for (const TimelinePlayer* player : sPlayers)
        if (player && player->mPlaying)
            return true;
    return false;
}

void TimelinePlayer::UpdateAll(float deltaTime, float unscaledDeltaTime) {
    ++sUpdating;
    // Players made during the pass start moving in the next frame.
    const std::size_t count = sPlayers.size();
    // Indexed, because a callback that creates a player may make the vector move its storage.
    for (std::size_t i = 0; i < count; ++i)
        if (TimelinePlayer* player = sPlayers[i])
            player->Advance(player->mUnscaledTime ? unscaledDeltaTime : deltaTime);
    // Only the outermost call closes the holes; a nested one would shift entries under the loop
    // still running.
    if (--sUpdating == 0)
        sPlayers.erase(std::remove(sPlayers.begin(), sPlayers.end(), nullptr), sPlayers.end());
}

} // namespace engine
