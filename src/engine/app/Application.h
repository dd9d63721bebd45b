#pragma once

namespace engine {

/// What the game can say about its own lifetime to the frame driver: a closing game keeps running
/// frames while something holds the quit (a save in flight), for at most QUIT_GRACE_SECONDS of
/// real time. Another close request meanwhile changes nothing.
class Application {
public:
    static constexpr double QUIT_GRACE_SECONDS = 3.0;

    static void HoldQuit() { ++sQuitHolds; }
    static void ReleaseQuit() {
        if (sQuitHolds > 0) {
            --sQuitHolds;
        }
    }
    static int QuitHolds() { return sQuitHolds; }
    /// True from the close request on.
    static bool IsQuitting() { return sQuitting; }

private:
    friend class Engine;
    static inline int sQuitHolds = 0;
    static inline bool sQuitting = false;
};

} // namespace engine
