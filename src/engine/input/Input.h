#pragma once

#include "engine/input/InputState.h"

#include <vector>

namespace engine {

/// Something that turns the frame's input into more input before the event system sees it (the
/// keyboard's cursor pressing the pieces it points at, as a finger would).
class InputFeeder {
public:
    virtual ~InputFeeder() = default;
    virtual void FeedInput(InputState& input) = 0;
};

/// The input state of the running frame, as the game queries it. One engine-wide state: the
/// backend feeds it, the event system and game code read it.
class Input {
public:
    /// Feeders run every frame, in the order added, right after the backend fed the state.
    static void AddFeeder(InputFeeder* feeder);
    static void RemoveFeeder(InputFeeder* feeder);
    static void RunFeeders();
    /// Whether the player's last input came from the keyboard, so that texts can name keys
    /// instead of gestures (set by the game's keyboard play).
    static bool KeyboardDriven() { return sKeyboardDriven; }
    static void SetKeyboardDriven(bool driven) { sKeyboardDriven = driven; }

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
    static std::vector<InputFeeder*> sFeeders;
    static inline bool sKeyboardDriven = false;
};

} // namespace engine
