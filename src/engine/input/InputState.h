#pragma once

#include "engine/Math.h"

#include <array>
#include <cstddef>
#include <deque>

namespace engine {

/// Phase of a touch in the frame it is read. A touch that ended or was canceled is still counted
/// in the frame it ended, so the game can read where it was lifted.
enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

/// Keys the game reads. Back is the phone's back button; desktop backends map Escape to Escape.
/// Digit1 to Digit3 are the number keys of either the main block or the keypad.
enum class Key {
    Space = 0,
    Escape = 1,
    Back = 2,
    Return = 3,
    Left = 4,
    Right = 5,
    Up = 6,
    Down = 7,
    Tab = 8,
    Digit1 = 9,
    Digit2 = 10,
    Digit3 = 11,
    MAX_KEY = 12
};

struct Touch {
    int fingerId = 0;
    /// Screen pixels, origin at the bottom-left corner of the screen, y growing upward.
    Vector2 position;
    /// Movement since the previous frame, pixels.
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Canceled;
};

/// The raw input of one frame. Mouse and touch are one pointer (multi-touch is off): while the
/// pointer is held it is the first touch, and the primary mouse button.
///
/// All positions are screen pixels with the origin at the BOTTOM-LEFT of the screen and y growing
/// upward, as the cameras' screen conversions expect; backends flip their window coordinates.
///
/// Backends call BeginFrame() once per frame before feeding that frame's events. A press and a
/// release that arrive in the same frame are spread over two frames (press first), so that a
/// quick tap is never lost and every release follows a press the game has seen.
class InputState {
public:
    // --- fed by the backend (and by scripted input) ---
    void BeginFrame();
    void PointerDown(float x, float y);
    void PointerMove(float x, float y);
    void PointerUp(float x, float y);
    /// The system took the touch away (a call, a gesture): a release in phase Canceled.
    void PointerCancel();
    /// The pointer left the window (or a finger was lifted): nothing is hovered any more.
    void PointerLeave();
    void KeyDown(Key key);
    void KeyUp(Key key);
    /// Forgets everything, as at start-up.
    void Reset();

    // --- read by the game and the event system ---
    /// 1 while the pointer is held and in the frame it was released, else 0.
    int TouchCount() const;
    /// The first touch; any other index, or no touch, gives a canceled touch at the pointer.
    Touch GetTouch(int index) const;
    Vector2 PointerPosition() const { return mPosition; }
    /// Movement of the pointer since the previous frame.
    Vector2 PointerDelta() const { return mPosition - mFramePosition; }
    /// False before the first event and after PointerLeave: there is no place to hover.
    bool PointerPresent() const { return mPresent; }

    bool PrimaryWentDown() const { return mWentDown; }
    bool PrimaryHeld() const { return mHeld; }
    /// The player did something this frame: an event arrived, or the pointer is held down.
    bool Touched() const { return mTouched; }
    bool PrimaryReleased() const { return mReleased; }
    bool PrimaryCanceled() const { return mCanceled; }
    bool PrimaryWentDown(int button) const { return button == 0 && mWentDown; }
    bool PrimaryHeld(int button) const { return button == 0 && mHeld; }
    bool PrimaryReleased(int button) const { return button == 0 && mReleased; }

    bool KeyWentDown(Key key) const;
    bool KeyHeld(Key key) const;
    /// Some key went down this frame.
    bool AnyKeyWentDown() const;
    /// Frame of the last key press and of the last pointer press or move; 0 when none yet.
    long LastKeyFrame() const { return mLastKeyFrame; }
    long LastPointerFrame() const { return mLastPointerFrame; }

    /// Frames begun since the last Reset (the frame the state describes).
    long Frame() const { return mFrame; }

private:
    enum class EventKind { Down, Move, Up, Cancel, Leave };
    struct Event {
        EventKind kind;
        Vector2 position;
    };

    void Feed(const Event& event);
    /// Applies the event now, or returns false when it must wait for the next frame.
    bool Apply(const Event& event);

    Vector2 mPosition;
    Vector2 mFramePosition;
    bool mPresent = false;
    bool mHeld = false;
    bool mTouched = false;
    bool mWentDown = false;
    bool mReleased = false;
    bool mCanceled = false;
    bool mMoved = false;
    long mFrame = 0;
    long mLastKeyFrame = 0;
    long mLastPointerFrame = 0;
    std::deque<Event> mDeferred;
    std::array<bool, static_cast<std::size_t>(Key::MAX_KEY)> mKeyHeld{};
    std::array<bool, static_cast<std::size_t>(Key::MAX_KEY)> mKeyDown{};
};

} // namespace engine
