#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace engine {

/// One track of a timeline: actions fired at times, and clips that run over a span of time.
class TimelineTrack {
public:
    explicit TimelineTrack(std::string name) : mName(std::move(name)) {}

    const std::string& Name() const { return mName; }
    /// An action fired once each time the play head passes `time` going forward.
    TimelineTrack& AddAction(double time, std::function<void()> action);
    /// A clip called with its progress (0..1) on every frame the play head is inside
    /// [start, start + duration], and once with 1 when the play head passes its end.
    TimelineTrack& AddClip(double start, double duration, std::function<void(float)> onProgress);
    /// The latest time an action or clip of this track needs.
    double End() const;

private:
    friend class TimelinePlayer;
    struct Action {
        double time;
        std::function<void()> action;
    };
    struct Clip {
        double start;
        double duration;
        std::function<void(float)> onProgress;
    };
    std::string mName;
    std::vector<Action> mActions;
    std::vector<Clip> mClips;
};

/// Plays a timeline of tracks: play, pause, resume, stop, the current time in seconds and whether
/// it is playing. Every live player is advanced by UpdateAll, which the frame driver calls with
/// the tweens, so a routine that looks at Time() at the end of a frame sees this frame's time.
class TimelinePlayer {
public:
    enum class WrapMode {
        HOLD = 0, ///< stop at the end and stay there
        LOOP = 1, ///< start again from 0
        MAX_WRAP_MODE = 2
    };

    TimelinePlayer();
    ~TimelinePlayer();
    TimelinePlayer(const TimelinePlayer&) = delete;
    TimelinePlayer& operator=(const TimelinePlayer&) = delete;

    TimelineTrack& AddTrack(std::string name);
    TimelineTrack* FindTrack(const std::string& name);
    /// The length; by default the end of the longest track.
    double Duration() const;
    void SetDuration(double seconds) { mDuration = seconds; }
    void SetWrapMode(WrapMode mode) { mWrapMode = mode; }
    /// Real time (not scaled by the game's time scale) instead of game time.
    void SetUnscaledTime(bool on) { mUnscaledTime = on; }

    /// Plays from the start (actions at time 0 fire at once).
    void Play();
    void Pause() { mPlaying = false; }
    /// Carries on from where it was paused; does nothing when it has stopped.
    void Resume();
    /// Stops and goes back to the start without firing anything.
    void Stop();
    bool IsPlaying() const { return mPlaying; }
    double Time() const { return mTime; }
    /// Places the play head without firing actions; clips see the new time.
    void SetTime(double seconds);

    /// Moves the play head on by seconds (when playing): passes actions, runs clips.
    void Advance(double seconds);

    /// Advances every live player by the frame's delta (scaled or unscaled as each asks).
    static void UpdateAll(float deltaTime, float unscaledDeltaTime);
    /// Whether any live player is playing.
    static bool AnyPlaying();

private:
    /// Fires the actions in (from, to] (or [from, to]); returns the time of an action that paused
    /// the player, or a negative value when none did.
    double PassActions(double from, double to, bool includeFrom);
    void RunClips(double from, double to);

    std::deque<TimelineTrack> mTracks; // a deque: tracks handed out stay where they are
    double mDuration = -1.0;
    double mTime = 0.0;
    bool mPlaying = false;
    bool mStarted = false;
    bool mUnscaledTime = false;
    WrapMode mWrapMode = WrapMode::HOLD;
    /// Bumped by Play/Stop/SetTime so that an action which restarts the player ends the pass.
    unsigned mGeneration = 0;

    static std::vector<TimelinePlayer*> sPlayers;
    static int sUpdating;
};

} // namespace engine
