#pragma once

#include "engine/input/InputState.h"

namespace engine {

/// The input state of the running frame, as the game queries it. One engine-wide state: the
/// backend feeds it, the event system and game code read it.
class Input {
public:
    static InputState& State() { return sState; }

    static int TouchCount() { return sState.TouchCount(); }
    static Touch GetTouch(int index) { return sState.GetTouch(index); }
    static Vector2 MousePosition() { return sState.PointerPosition(); }
    static bool GetMouseButtonDown(int button) { return sState.PrimaryWentDown(button); }
    static bool GetMouseButton(int button) { return sState.PrimaryHeld(button); }
    static bool GetMouseButtonUp(int button) { return sState.PrimaryReleased(button); }
    static bool GetKeyDown(Key key) { return sState.KeyWentDown(key); }
    static bool GetKey(Key key) { return sState.KeyHeld(key); }

private:
    static InputState sState;
};

} // namespace engine
