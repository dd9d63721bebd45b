#pragma once

namespace engine {

/// A rectangle in pixels or world units: position of the lower-left corner and size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
};

/// What the game may ask of the device's screen. The backends fill it in; the game reads it and
/// sets the sleep time-out.
class Screen {
public:
    /// Sleep time-out in seconds; NEVER_SLEEP keeps the display on while the game runs.
    static constexpr int NEVER_SLEEP = -1;
    static constexpr int SYSTEM_SETTING = -2;

    static int Width() { return sWidth; }
    static int Height() { return sHeight; }
    static float Dpi() { return sDpi; }
    static Rect SafeArea() { return sSafeArea; }
    static int SleepTimeout() { return sSleepTimeout; }
    static void SetSleepTimeout(int timeout) { sSleepTimeout = timeout; }

    /// Called by a backend when the window or display changes; the safe area defaults to all.
    static void SetSize(int width, int height, float dpi);
    static void SetSafeArea(Rect area) { sSafeArea = area; }

private:
    static int sWidth;
    static int sHeight;
    static float sDpi;
    static Rect sSafeArea;
    static int sSleepTimeout;
};

} // namespace engine
