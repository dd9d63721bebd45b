#pragma once

#include <deque>
#include <string>

namespace platform {

/// Short messages shown over the game, one at a time, each for SHOW_SECONDS of real time; every
/// one is also written to the log as "toast: " + its text, so scripts see it. The strip that
/// shows them is part of the scene; without one they are only logged.
class Toasts {
public:
    static constexpr float SHOW_SECONDS = 3.5f;
    /// Messages waiting beyond this are dropped, oldest first: a burst must not keep the strip
    /// busy for minutes.
    static constexpr size_t MAX_WAITING = 4;

    /// The game's one toast queue.
    static Toasts& Current();

    /// Queues the message; one already on show or waiting is not queued (or logged) again.
    void Show(const std::string& text);
    /// Counts real time for the message on show and moves to the next when it is up.
    void Update(float unscaledDeltaTime);
    /// The message on show, or null.
    const std::string* Showing() const;
    /// Every message shown since the last Clear, oldest first.
    const std::deque<std::string>& History() const { return mHistory; }
    void Clear();

private:
    std::deque<std::string> mWaiting;
    std::deque<std::string> mHistory;
    float mShownFor = 0;
};

} // namespace platform
