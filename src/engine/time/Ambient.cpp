/*
 * Sorts each frame's real seconds by how long input has been absent: passed on at once, gathered
 * into lumps, or dropped.
 */
#include "engine/time/Ambient.h"

namespace engine {

double Ambient::sSinceInput = 0.0;
double Ambient::sHeld = 0.0;
float Ambient::sDeltaTime = 0.0f;

void Ambient::Advance(float realSeconds, bool input) {
    // Negative and NaN frame times count as zero.
    const double seconds = realSeconds > 0.0f ? realSeconds : 0.0;
    if (input) {
        // Decoration picks up where it stopped: the time it stood still is not made up for.
        sSinceInput = 0.0;
        sHeld = 0.0;
        sDeltaTime = static_cast<float>(seconds);
        return;
    }
    sSinceInput += seconds;
    if (sSinceInput < LIVELY_SECONDS) {
        sDeltaTime = static_cast<float>(seconds);
    } else if (sSinceInput < PAUSE_SECONDS) {
        sHeld += seconds;
        sDeltaTime = 0.0f;
        // The whole sum goes out, not just 0.125: at 1/60 s a frame, the eighth frame releases
        // about 0.133 s.
        if (sHeld >= SLOW_STEP_SECONDS) {
            sDeltaTime = static_cast<float>(sHeld);
            sHeld = 0.0;
        }
    } else {
        sHeld = 0.0;
        sDeltaTime = 0.0f;
    }
}

void Ambient::Reset() {
    sSinceInput = 0.0;
    sHeld = 0.0;
    sDeltaTime = 0.0f;
}

} // namespace engine
