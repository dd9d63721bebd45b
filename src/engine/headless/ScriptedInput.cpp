/*
 * Queues input steps by frame number and replays them into an InputState. The writing calls stamp
 * steps with mWriteFrame, which Wait moves forward, and Feed delivers what is due and then counts
 * one frame. Steps stay in frame order, so Feed needs to look only at the front of the queue.
 */
#include "engine/headless/ScriptedInput.h"

#include <algorithm>

namespace engine {

ScriptedInput& ScriptedInput::Add(Step step) {
    // A script written after some frames ran starts from the current frame, not the past.
    mWriteFrame = std::max(mWriteFrame, mFrame);
    step.frame = mWriteFrame;
    mSteps.push_back(step);
    return *this;
}

ScriptedInput& ScriptedInput::Down(float x, float y) {
    return Add({0, Kind::DOWN, x, y});
}
ScriptedInput& ScriptedInput::Move(float x, float y) {
    return Add({0, Kind::MOVE, x, y});
}
ScriptedInput& ScriptedInput::Up(float x, float y) {
    return Add({0, Kind::UP, x, y});
}
ScriptedInput& ScriptedInput::Cancel() {
    return Add({0, Kind::CANCEL});
}
ScriptedInput& ScriptedInput::Leave() {
    return Add({0, Kind::LEAVE});
}
ScriptedInput& ScriptedInput::Press(Key key) {
    return Add({0, Kind::KEY_DOWN, 0, 0, key});
}
ScriptedInput& ScriptedInput::Release(Key key) {
    return Add({0, Kind::KEY_UP, 0, 0, key});
}

ScriptedInput& ScriptedInput::Wait(int frames) {
    // At frame 10 with the write position at 4, waiting 2 frames gives 12; a negative wait counts
    // as 0.
    mWriteFrame = std::max(mWriteFrame, mFrame) + std::max(0, frames);
    return *this;
}

ScriptedInput& ScriptedInput::Tap(float x, float y) {
    // The release comes one frame after the press, so the two are fed on separate frames.
    return Down(x, y).Wait(1).Up(x, y);
}

ScriptedInput& ScriptedInput::Swipe(float x0, float y0, float x1, float y1, int frames) {
    frames = std::max(1, frames);
    Down(x0, y0);
    for (int i = 1; i <= frames; ++i) {
        const float t = static_cast<float>(i) / frames;
        // Over 4 frames from x 0 to 100 the moves land on 25, 50, 75 and 100, and the release
        // follows one frame later.
        Wait(1).Move(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t);
    }
    return Wait(1).Up(x1, y1);
}

void ScriptedInput::Feed(InputState& input) {
    while (!mSteps.empty() && mSteps.front().frame <= mFrame) {
        const Step& s = mSteps.front();
        switch (s.kind) {
        case Kind::DOWN:
            input.PointerDown(s.x, s.y);
            break;
        case Kind::MOVE:
            input.PointerMove(s.x, s.y);
            break;
        case Kind::UP:
            input.PointerUp(s.x, s.y);
            break;
        case Kind::CANCEL:
            input.PointerCancel();
            break;
        case Kind::LEAVE:
            input.PointerLeave();
            break;
        case Kind::KEY_DOWN:
            input.KeyDown(s.key);
            break;
        case Kind::KEY_UP:
            input.KeyUp(s.key);
            break;
        }
        // Popped only after the switch, since s refers to the front step.
        mSteps.pop_front();
    }
    ++mFrame;
}

// Drops pending steps and waits but sends nothing to the input, so a press already fed gets no
// release from here.
void ScriptedInput::Clear() {
    mSteps.clear();
    mWriteFrame = mFrame;
}

} // namespace engine
