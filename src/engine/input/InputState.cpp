#include "engine/input/InputState.h"

namespace engine {

namespace {
std::size_t KeyIndex(Key key) {
    return static_cast<std::size_t>(key);
}
bool ValidKey(Key key) {
    return KeyIndex(key) < static_cast<std::size_t>(Key::MAX_KEY);
}
} // namespace

void InputState::BeginFrame() {
    ++mFrame;
    mFramePosition = mPosition;
    mWentDown = false;
    mReleased = false;
    mCanceled = false;
    mMoved = false;
    mKeyDown.fill(false);
    mTouched = mHeld || !mDeferred.empty();
    // Events held back from the previous frame come first, in their order.
    while (!mDeferred.empty() && Apply(mDeferred.front())) {
        mDeferred.pop_front();
    }
}

void InputState::PointerDown(float x, float y) {
    Feed({EventKind::Down, {x, y}});
}

void InputState::PointerMove(float x, float y) {
    Feed({EventKind::Move, {x, y}});
}

void InputState::PointerUp(float x, float y) {
    Feed({EventKind::Up, {x, y}});
}

void InputState::PointerCancel() {
    Feed({EventKind::Cancel, mPosition});
}

void InputState::PointerLeave() {
    Feed({EventKind::Leave, mPosition});
}

void InputState::Feed(const Event& event) {
    mTouched = true;
    // Once something waits, everything after it waits too, to keep the order.
    if (!mDeferred.empty() || !Apply(event)) {
        // Moves waiting behind each other only need the last one.
        if (event.kind == EventKind::Move && !mDeferred.empty() &&
            mDeferred.back().kind == EventKind::Move) {
            mDeferred.back() = event;
        } else {
            mDeferred.push_back(event);
        }
    }
}

bool InputState::Apply(const Event& event) {
    if (event.kind == EventKind::Down || event.kind == EventKind::Move) {
        mLastPointerFrame = mFrame;
    }
    switch (event.kind) {
    case EventKind::Down:
        if (mHeld) {
            // A second press without a release (a lost event): treat it as a move.
            mMoved = mMoved || event.position != mPosition;
            mPosition = event.position;
            mPresent = true;
            return true;
        }
        if (mReleased) {
            return false;
        }
        mHeld = true;
        mWentDown = true;
        mPosition = event.position;
        mFramePosition = event.position;
        mPresent = true;
        return true;
    case EventKind::Move:
        if (mReleased) {
            // Keep the place of the release readable for the rest of this frame.
            return false;
        }
        mMoved = mMoved || event.position != mPosition;
        mPosition = event.position;
        mPresent = true;
        return true;
    case EventKind::Up:
    case EventKind::Cancel:
        if (!mHeld) {
            if (event.kind == EventKind::Up) {
                mPosition = event.position;
                mPresent = true;
            }
            return true;
        }
        if (mWentDown) {
            // Pressed this frame: the game sees the press now and the release next frame.
            return false;
        }
        mMoved = mMoved || event.position != mPosition;
        mPosition = event.position;
        mHeld = false;
        mReleased = true;
        mCanceled = event.kind == EventKind::Cancel;
        return true;
    case EventKind::Leave:
        if (mHeld) {
            // A held pointer stays the pointer until it is released.
            return true;
        }
        if (mReleased) {
            // Leave after the frame of the release, which still reads the position.
            return false;
        }
        mPresent = false;
        return true;
    }
    return true;
}

void InputState::KeyDown(Key key) {
    if (!ValidKey(key)) {
        return;
    }
    mTouched = true;
    // Key repeat from the system does not count as a new press.
    if (!mKeyHeld[KeyIndex(key)]) {
        mKeyDown[KeyIndex(key)] = true;
        mLastKeyFrame = mFrame;
    }
    mKeyHeld[KeyIndex(key)] = true;
}

void InputState::KeyUp(Key key) {
    if (ValidKey(key)) {
        mKeyHeld[KeyIndex(key)] = false;
    }
}

void InputState::Reset() {
    *this = InputState();
}

int InputState::TouchCount() const {
    return mHeld || mReleased ? 1 : 0;
}

Touch InputState::GetTouch(int index) const {
    Touch touch;
    touch.position = mPosition;
    if (index != 0 || TouchCount() == 0) {
        return touch;
    }
    touch.deltaPosition = PointerDelta();
    if (mWentDown) {
        touch.phase = TouchPhase::Began;
    } else if (mReleased) {
        touch.phase = mCanceled ? TouchPhase::Canceled : TouchPhase::Ended;
    } else if (mMoved) {
        touch.phase = TouchPhase::Moved;
    } else {
        touch.phase = TouchPhase::Stationary;
    }
    return touch;
}

bool InputState::KeyWentDown(Key key) const {
    return ValidKey(key) && mKeyDown[KeyIndex(key)];
}

bool InputState::AnyKeyWentDown() const {
    for (const bool down : mKeyDown) {
        if (down) {
            return true;
        }
    }
    return false;
}

bool InputState::KeyHeld(Key key) const {
    return ValidKey(key) && mKeyHeld[KeyIndex(key)];
}

} // namespace engine
