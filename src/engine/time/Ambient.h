#pragma once

namespace engine {

/// The clock of ambient decoration: what keeps a screen looking alive but tells the player
/// nothing (twinkling stars, a ship's exhaust, a button's idle bounce). It keeps the frame's pace
/// while the player is about; once they leave the game alone it moves in coarse steps, so that
/// only a few frames a second change, and after a while longer it stops, so that a still screen
/// costs nothing. The next input wakes it in the same frame.
class Ambient {
public:
    /// Seconds after the last input during which decoration moves every frame.
    static constexpr double LIVELY_SECONDS = 2.0;
    /// Seconds after the last input at which decoration stops.
    static constexpr double PAUSE_SECONDS = 5.0;
    /// Between the two, decoration moves once per this many seconds.
    static constexpr double SLOW_STEP_SECONDS = 0.125;

    /// Once a frame, from the frame driver: the frame's real seconds and whether the player did
    /// anything in it.
    static void Advance(float realSeconds, bool input);
    /// Seconds that decoration moves by in this frame: 0 while paused and between slow steps.
    static float DeltaTime() { return sDeltaTime; }
    static bool Paused() { return sSinceInput >= PAUSE_SECONDS; }
    static double SecondsSinceInput() { return sSinceInput; }
    /// As at start-up: the player just arrived.
    static void Reset();

private:
    static double sSinceInput;
    static double sHeld;
    static float sDeltaTime;
};

} // namespace engine
