/*
 * Runs the headless backend frame by frame and checks that scripted pointer steps land on exact
 * frames and that its clock moves predictably. Each frame begins on the backend, which advances
 * the clock, and is then polled into an input state that the test reads back as text.
 */
#include "engine/headless/HeadlessBackend.h"
#include "engine/input/InputState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

/// One line per frame: "down", "up", "held" with the pointer position, or "-".
std::vector<std::string> Play(HeadlessBackend& backend, int frames) {
    // One state serves all the frames, because held and released depend on the frames before.
    InputState input;
    std::vector<std::string> out;
    for (int i = 0; i < frames; ++i) {
        backend.BeginFrame();
        backend.PollInput(input);
        // Down is tested first, since a press frame also counts as held.
        std::string line = input.PrimaryWentDown()   ? "down"
                           : input.PrimaryReleased() ? "up"
                           : input.PrimaryHeld()     ? "held"
                                                     : "-";
        if (line != "-") {
            line += " " + std::to_string(static_cast<int>(input.PointerPosition().x)) + "," +
                    std::to_string(static_cast<int>(input.PointerPosition().y));
        }
        out.push_back(line);
    }
    return out;
}

} // namespace

TEST(ScriptedInput, StepsLandOnTheFramesTheScriptSays) {
    HeadlessBackend backend;
    // Waits count from the last scripted frame: the tap releases on frame 2, so Wait(2) puts the
    // swipe's press on frame 4. Its three steps move by 10,20 each, and the release takes a frame
    // of its own.
    backend.Script().Wait(1).Tap(10, 20).Wait(2).Swipe(0, 0, 30, 60, 3);
    const std::vector<std::string> expected = {
        "-",          "down 10,20", "up 10,20",   "-",        "down 0,0",
        "held 10,20", "held 20,40", "held 30,60", "up 30,60", "-",
    };
    EXPECT_EQ(Play(backend, 10), expected);
    EXPECT_TRUE(backend.Script().Done());

    // A script written after frames have run starts now, not in the past.
    backend.Script().Tap(5, 5);
    EXPECT_EQ(Play(backend, 3), (std::vector<std::string>{"down 5,5", "up 5,5", "-"}));
}

TEST(HeadlessBackend, TheClockMovesByTheFrameStepOrOnlyWhenTold) {
    HeadlessBackend::Options options;
    options.frameStep = 0.25;
    HeadlessBackend backend(options);
    const double start = backend.GetClock().Now();
    backend.BeginFrame();
    backend.BeginFrame();
    EXPECT_DOUBLE_EQ(backend.GetClock().Now() - start, 0.5);

    // With a step of zero a frame adds no time, so only the manual advance of 2 moves the total
    // from 0.5 to 2.5.
    backend.SetFrameStep(0);
    backend.BeginFrame();
    EXPECT_DOUBLE_EQ(backend.GetClock().Now() - start, 0.5);
    backend.Manual().Advance(2);
    EXPECT_DOUBLE_EQ(backend.GetClock().Now() - start, 2.5);

    InputState input;
    EXPECT_TRUE(backend.PollInput(input));
    backend.RequestQuit();
    EXPECT_FALSE(backend.PollInput(input));
}
