/*
 * Feeds raw pointer and key events into an input state and checks what a game would read in each
 * frame. A frame starts with BeginFrame, events follow, and queries come last; that order matters
 * because BeginFrame also brings in events held back from the frame before. Events that would hide
 * a press or a release within one frame are spread over two. The last test goes through the global
 * state, which outlives a single test and so has to be reset.
 */
#include "engine/input/InputState.h"
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using engine::InputState;
using engine::Key;
using engine::TouchPhase;

namespace {

// What one frame looks like to the game.
struct Seen {
    int touches;
    bool down, held, up;
    TouchPhase phase; // only checked when touches > 0
};

// The trace label carries the script name and frame, since the same checks run for many frames and
// a bare failure would not tell which one broke.
void ExpectFrame(const InputState& in, const Seen& want, const std::string& where) {
    SCOPED_TRACE(where);
    EXPECT_EQ(in.TouchCount(), want.touches);
    EXPECT_EQ(in.PrimaryWentDown(), want.down);
    EXPECT_EQ(in.PrimaryHeld(), want.held);
    EXPECT_EQ(in.PrimaryReleased(), want.up);
    // Touch 0 is read only when a touch is expected, so idle frames make no claim about its phase.
    if (want.touches > 0) {
        EXPECT_EQ(in.GetTouch(0).phase, want.phase);
    }
}

// A table row that pairs the events of each frame with the result expected after them. Both lists
// are matched by index and must have the same length.
struct Script {
    const char* name;
    // Events fed after BeginFrame of each frame.
    std::vector<std::function<void(InputState&)>> frames;
    std::vector<Seen> seen;
};

} // namespace

TEST(InputState, FramesOfPressMoveRelease) {
    // These helpers return callables that run later, so the coordinates are captured by value;
    // references to the parameters would be dangling by then.
    auto down = [](float x, float y) { return [=](InputState& s) { s.PointerDown(x, y); }; };
    auto move = [](float x, float y) { return [=](InputState& s) { s.PointerMove(x, y); }; };
    auto up = [](float x, float y) { return [=](InputState& s) { s.PointerUp(x, y); }; };
    auto none = [](InputState&) {};
    auto tap = [](InputState& s) {
        s.PointerDown(5, 5);
        s.PointerUp(5, 5);
    };
    auto cancel = [](InputState& s) { s.PointerCancel(); };
    const Seen idle{0, false, false, false, TouchPhase::Canceled};
    // A press frame is both down and held, while a release frame is no longer held but still
    // reports one touch, so the game can read how it ended.
    const Seen began{1, true, true, false, TouchPhase::Began};
    const Seen moved{1, false, true, false, TouchPhase::Moved};
    const Seen still{1, false, true, false, TouchPhase::Stationary};
    const Seen ended{1, false, false, true, TouchPhase::Ended};
    const Seen canceled{1, false, false, true, TouchPhase::Canceled};

    const std::vector<Script> scripts = {
        {"press, move, hold, release",
         {down(1, 1), move(4, 1), none, up(4, 1), none},
         {began, moved, still, ended, idle}},
        // A tap inside one frame must not vanish: press now, release next frame.
        {"tap within one frame", {tap, none, none}, {began, ended, idle}},
        // Release and a new press in the same frame: the new press waits a frame.
        {"release then press in one frame",
         {down(1, 1),
          [](InputState& s) {
              // The release is reported in this frame and the press is kept back. The next frame
              // feeds nothing and still shows Began, and the lift after it shows Ended.
              s.PointerUp(1, 1);
              s.PointerDown(9, 9);
          },
          none, up(9, 9)},
         {began, ended, began, ended}},
        {"canceled touch", {down(1, 1), cancel, none}, {began, canceled, idle}},
        {"release without press is no touch", {up(3, 3), none}, {idle, idle}},
        {"hover moves are no touch", {move(3, 3), move(4, 4)}, {idle, idle}},
    };
    for (const Script& script : scripts) {
        // Each script gets its own state, so a press left open by one row cannot leak into the
        // next.
        InputState in;
        for (std::size_t f = 0; f < script.frames.size(); ++f) {
            in.BeginFrame();
            script.frames[f](in);
            ExpectFrame(in, script.seen[f],
                        std::string(script.name) + ", frame " + std::to_string(f));
        }
    }
}

TEST(InputState, PositionAndDeltaOfTheFrame) {
    InputState in;
    in.BeginFrame();
    in.PointerDown(10, 20);
    EXPECT_FLOAT_EQ(in.GetTouch(0).deltaPosition.x, 0); // a press has not moved yet
    in.BeginFrame();
    // Two moves in one frame add up: the delta runs from 10,20 at the previous frame to 15,25,
    // giving 5,5 and not the 3,4 of the last move alone.
    in.PointerMove(12, 21);
    in.PointerMove(15, 25);
    auto touch = in.GetTouch(0);
    EXPECT_FLOAT_EQ(touch.position.x, 15);
    EXPECT_FLOAT_EQ(touch.position.y, 25);
    EXPECT_FLOAT_EQ(touch.deltaPosition.x, 5);
    EXPECT_FLOAT_EQ(touch.deltaPosition.y, 5);
    // The release frame still tells where the finger was lifted; later moves wait a frame.
    in.BeginFrame();
    // The move to 40,40 comes after the lift in the same frame. Applying it at once would
    // overwrite the release position 16,26 that the game still has to read.
    in.PointerUp(16, 26);
    in.PointerMove(40, 40);
    EXPECT_EQ(in.TouchCount(), 1);
    EXPECT_FLOAT_EQ(in.PointerPosition().x, 16);
    in.BeginFrame();
    EXPECT_FLOAT_EQ(in.PointerPosition().x, 40);
    EXPECT_EQ(in.TouchCount(), 0);
    EXPECT_TRUE(in.PointerPresent());
    // No press or release is pending here, so leaving takes effect at once, without waiting for a
    // new frame.
    in.PointerLeave();
    EXPECT_FALSE(in.PointerPresent());

    // A lifted finger leaves only after the frame of its release has been read.
    in.BeginFrame();
    in.PointerDown(5, 5);
    in.BeginFrame();
    in.PointerUp(6, 6);
    in.PointerLeave();
    EXPECT_TRUE(in.PointerPresent());
    EXPECT_TRUE(in.PrimaryReleased());
    in.BeginFrame();
    EXPECT_FALSE(in.PointerPresent());
}

TEST(InputState, KeysGoDownOncePerPress) {
    InputState in;
    in.BeginFrame();
    in.KeyDown(Key::Space);
    EXPECT_TRUE(in.KeyWentDown(Key::Space));
    EXPECT_FALSE(in.KeyWentDown(Key::Escape));
    in.BeginFrame();
    in.KeyDown(Key::Space); // system key repeat while held
    EXPECT_FALSE(in.KeyWentDown(Key::Space));
    EXPECT_TRUE(in.KeyHeld(Key::Space));
    // The release ends the held state, so the KeyDown in the next frame counts as a new press and
    // not as a repeat.
    in.KeyUp(Key::Space);
    in.BeginFrame();
    in.KeyDown(Key::Space);
    EXPECT_TRUE(in.KeyWentDown(Key::Space));
    // Asking for MAX_KEY simply answers false.
    EXPECT_FALSE(in.KeyWentDown(Key::MAX_KEY));
}

TEST(InputState, GlobalStateIsTheOneTheGameReads) {
    // The state is shared by the whole process, so it is cleared before use and again at the end;
    // otherwise this press could show up in another test.
    engine::Input::State().Reset();
    engine::Input::State().BeginFrame();
    engine::Input::State().PointerDown(7, 8);
    EXPECT_EQ(engine::Input::TouchCount(), 1);
    // The primary pointer reads as mouse button 0, and button 1 stays up.
    EXPECT_TRUE(engine::Input::GetMouseButtonDown(0));
    EXPECT_FALSE(engine::Input::GetMouseButtonDown(1));
    EXPECT_FLOAT_EQ(engine::Input::MousePosition().y, 8);
    engine::Input::State().Reset();
    EXPECT_EQ(engine::Input::TouchCount(), 0);
}
