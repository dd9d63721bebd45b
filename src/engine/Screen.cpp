/*
 * Holds the program-wide screen values, a 1080 by 1920 portrait until SetSize replaces them.
 */
#include "engine/Screen.h"

namespace engine {

int Screen::sWidth = 1080;
int Screen::sHeight = 1920;
float Screen::sDpi = 96.0f;
Rect Screen::sSafeArea{0, 0, 1080, 1920};
int Screen::sSleepTimeout = Screen::SYSTEM_SETTING;

void Screen::SetSize(int width, int height, float dpi) {
    sWidth = width;
    sHeight = height;
    sDpi = dpi;
    // Discards an earlier inset, so SetSafeArea must follow SetSize.
    sSafeArea = Rect{0, 0, static_cast<float>(width), static_cast<float>(height)};
}

} // namespace engine
