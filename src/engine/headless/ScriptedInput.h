#pragma once

#include "engine/input/InputState.h"

#include <deque>

namespace engine {

/// Pointer and key input written ahead of time, for tests and automatic play. Steps are queued
/// in order; Wait(n) puts the steps after it n frames later. Each frame the backend feeds the
/// steps that are due into the input state, after the state's BeginFrame.
///
/// Positions are screen pixels with the origin at the lower-left corner, as InputState takes them.
class ScriptedInput {
public:
    ScriptedInput& Down(float x, float y);
    ScriptedInput& Move(float x, float y);
    ScriptedInput& Up(float x, float y);
    ScriptedInput& Cancel();
    ScriptedInput& Leave();
    ScriptedInput& Press(Key key);
    ScriptedInput& Release(Key key);
    /// The steps queued after this arrive `frames` frames later.
    ScriptedInput& Wait(int frames);
    /// Down, one frame, up at the same place.
    ScriptedInput& Tap(float x, float y);
    /// Down at the start, moves over `frames` frames in a straight line, up at the end.
    ScriptedInput& Swipe(float x0, float y0, float x1, float y1, int frames);

    /// Feeds the steps due this frame, then moves on one frame.
    void Feed(InputState& input);
    bool Done() const { return mSteps.empty(); }
    void Clear();

private:
    enum class Kind { DOWN, MOVE, UP, CANCEL, LEAVE, KEY_DOWN, KEY_UP };
    struct Step {
        long frame;
        Kind kind;
        float x = 0, y = 0;
        Key key = Key::Space;
    };
    ScriptedInput& Add(Step step);

    std::deque<Step> mSteps;
    long mFrame = 0;      ///< frames fed so far
    long mWriteFrame = 0; ///< frame the next queued step lands on
};

} // namespace engine
