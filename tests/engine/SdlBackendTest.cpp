/*
 * Drives a hidden SDL window through the backend and checks what comes out: pointer input in game
 * coordinates, the screen size and the letterboxed frame. The helpers push synthetic events onto
 * SDL's queue and the next PollInput turns them into an InputState, so a check on the pointer
 * comes after a poll. The screen size is global and follows the backend, so it is read after
 * opening or polling. Tests that need a window skip when none can be opened; the one for Fit is
 * plain arithmetic.
 */
#include "engine/sdl/SdlBackend.h"
#include "engine/Screen.h"
#include "engine/input/InputState.h"
#include "engine/render/DrawList.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

using namespace engine;

namespace {

// A null result means that no window could be made, so callers test for it and skip before they
// use the backend.
std::unique_ptr<SdlBackend> OpenWindow(int width = 100, int height = 200) {
    SdlBackend::Options options;
    options.width = width;
    options.height = height;
    options.hidden = true;
    return SdlBackend::Create(options);
}

// Motion and button events keep their coordinates in different members of the SDL_Event union, so
// the type decides which one is filled. Coordinates are window units, and which names the mouse
// the event claims to come from.
void PushMouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}

// Finger coordinates are fractions of the window from 0 to 1, unlike the mouse's window units, but
// y runs down here too.
void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
}

} // namespace

TEST(SdlBackend, MouseAndTouchAreOnePointerWithTheOriginAtTheLowerLeft) {
    auto backend = OpenWindow();
    if (!backend) {
        GTEST_SKIP() << "no video driver here (SDL_VIDEODRIVER=offscreen expected)";
    }
    InputState input;
    // Takes whatever opening the window has queued out of the way before the test pushes its own
    // events.
    ASSERT_TRUE(backend->PollInput(input));

    // A click: window y runs down, the game's y runs up.
    PushMouse(SDL_MOUSEBUTTONDOWN, 10, 50);
    // The mouse event SDL makes from a touch is a duplicate and must not count.
    PushMouse(SDL_MOUSEMOTION, 90, 190, SDL_TOUCH_MOUSEID);
    // Both events arrive in the same poll. Had the motion counted, the pointer would stand at x 90
    // instead of 10.
    ASSERT_TRUE(backend->PollInput(input));
    EXPECT_TRUE(input.PrimaryWentDown());
    // Events come in window units while the pointer is in pixels, hence the scale. With a scale of
    // 1 and a height of 200, window y 50 becomes 200 - 50 = 150.
    EXPECT_FLOAT_EQ(input.PointerPosition().x, 10 * backend->PixelScale());
    EXPECT_FLOAT_EQ(input.PointerPosition().y, Screen::Height() - 50 * backend->PixelScale());
    PushMouse(SDL_MOUSEBUTTONUP, 12, 50);
    ASSERT_TRUE(backend->PollInput(input));
    EXPECT_TRUE(input.PrimaryReleased());

    // A touch; a second finger while the first is down is ignored.
    PushFinger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
    PushFinger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);
    ASSERT_TRUE(backend->PollInput(input));
    EXPECT_TRUE(input.PrimaryWentDown());
    // A quarter down from the top is three quarters up from the bottom. Had finger 8 taken over, x
    // would be 0.9 of the width.
    EXPECT_FLOAT_EQ(input.PointerPosition().x, Screen::Width() * 0.5f);
    EXPECT_FLOAT_EQ(input.PointerPosition().y, Screen::Height() * 0.75f);
    // Neither moving nor lifting the ignored finger may disturb the pointer that finger 7 still
    // holds.
    PushFinger(SDL_FINGERMOTION, 8, 0.1f, 0.1f);
    PushFinger(SDL_FINGERUP, 8, 0.1f, 0.1f);
    ASSERT_TRUE(backend->PollInput(input));
    EXPECT_TRUE(input.PrimaryHeld());
    EXPECT_FLOAT_EQ(input.PointerPosition().x, Screen::Width() * 0.5f);
    // Lifting the finger that holds the pointer ends the press and also moves the pointer to where
    // it lifted: y goes from 0.75 to 0.5 of the height.
    PushFinger(SDL_FINGERUP, 7, 0.5f, 0.5f);
    ASSERT_TRUE(backend->PollInput(input));
    EXPECT_TRUE(input.PrimaryReleased());
    EXPECT_FLOAT_EQ(input.PointerPosition().y, Screen::Height() * 0.5f);

    // A quit request shows up as a false result from PollInput, which is why the polls before it
    // are asserted true.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(backend->PollInput(input));
}

TEST(SdlBackend, ResizingTheWindowResizesTheScreen) {
    auto backend = OpenWindow(100, 200);
    if (!backend) {
        GTEST_SKIP() << "no video driver here (SDL_VIDEODRIVER=offscreen expected)";
    }
    InputState input;
    backend->PollInput(input);
    // Taking the request clears it, so the second call returns false until something asks for a
    // new drawing.
    EXPECT_TRUE(backend->TakeRedrawRequest());
    EXPECT_FALSE(backend->TakeRedrawRequest());
    EXPECT_EQ(Screen::Width(), backend->GetRenderer().OutputWidth());
    // The sizes are compared after another poll, which gives the backend its chance to take up the
    // new size.
    SDL_SetWindowSize(backend->Window(), 150, 240);
    backend->PollInput(input);
    EXPECT_EQ(backend->GetRenderer().OutputWidth(), static_cast<int>(150 * backend->PixelScale()));
    EXPECT_EQ(Screen::Width(), backend->GetRenderer().OutputWidth());
    EXPECT_EQ(Screen::Height(), backend->GetRenderer().OutputHeight());
    EXPECT_TRUE(backend->TakeRedrawRequest()) << "a resized window is drawn again";
}

TEST(SdlBackend, FitKeepsTheFrameWholeAndCentred) {
    struct Case {
        int outW, outH, gameW, gameH;
        SdlRenderer::Letterbox expected;
    };
    // The box's offset is in output pixels while its width and height stay in game pixels. For
    // 180x400 the ratios are 2 and 2.5; the smaller one wins, the picture is 180x320, and the 80
    // rows left over are split into 40 above and 40 below.
    const Case cases[] = {
        {90, 160, 90, 160, {0, 0, 90, 160, 1.0f}},    // the same shape: all of it
        {320, 160, 90, 160, {115, 0, 90, 160, 1.0f}}, // wider: bars left and right
        {180, 400, 90, 160, {0, 40, 90, 160, 2.0f}},  // taller, and twice as large
        {45, 160, 90, 160, {0, 40, 90, 160, 0.5f}},   // smaller: scaled down
    };
    for (const Case& c : cases) {
        const SdlRenderer::Letterbox box = SdlRenderer::Fit(c.outW, c.outH, c.gameW, c.gameH);
        EXPECT_EQ(box.x, c.expected.x) << c.outW << "x" << c.outH;
        EXPECT_EQ(box.y, c.expected.y) << c.outW << "x" << c.outH;
        EXPECT_EQ(box.width, c.expected.width);
        EXPECT_EQ(box.height, c.expected.height);
        EXPECT_FLOAT_EQ(box.scale, c.expected.scale) << c.outW << "x" << c.outH;
    }
}

TEST(SdlBackend, APortraitFrameKeepsItsLayoutWhenTheWindowChangesShape) {
    SdlBackend::Options options;
    options.width = 320;
    options.height = 160;
    options.hidden = true;
    // Width over height: at a pixel scale of 1 the 320x160 window gives a frame 160 high and 160 *
    // 9 / 16 = 90 wide.
    options.frameAspect = 9.0f / 16.0f;
    auto backend = SdlBackend::Create(options);
    if (!backend) {
        GTEST_SKIP() << "no video driver here (SDL_VIDEODRIVER=offscreen expected)";
    }
    // Read once, because the loop at the end demands that the layout keeps this size through the
    // resizes.
    const float px = backend->PixelScale();
    const int gameW = backend->GameWidth();
    const int gameH = backend->GameHeight();
    // A window wider than portrait lays the game out in a portrait part of it.
    EXPECT_EQ(gameH, static_cast<int>(160 * px));
    EXPECT_EQ(gameW, static_cast<int>(std::lround(gameH * 9.0 / 16.0)));
    EXPECT_EQ(Screen::Width(), gameW);
    EXPECT_EQ(backend->GetRenderer().OutputWidth(), gameW);

    // The frame drawn fills the window's middle, the sides show the fill (a hidden offscreen
    // window keeps the pixels it opened with, so this is checked before any resize).
    Bitmap fill(4, 4, Color::FromBytes(0, 0, 255));
    // A blue fill against a red frame lets the colour channels tell which of the two covers a
    // pixel.
    backend->SetFill(fill);
    auto& renderer = backend->Native();
    // Has to be set before the frame is drawn, since ReadPixels wants the pixels after EndFrame.
    renderer.SetKeepPixels(true);
    DrawList list;
    list.Begin(gameW, gameH);
    renderer.BeginFrame(Color::FromBytes(255, 0, 0));
    list.PushRect({0, 0, static_cast<float>(gameW), static_cast<float>(gameH)},
                  Color::FromBytes(255, 0, 0));
    renderer.Draw(list);
    renderer.EndFrame();
    Bitmap frame;
    ASSERT_TRUE(renderer.ReadPixels(frame));
    ASSERT_EQ(frame.Width(), renderer.PixelWidth());
    // At a pixel scale of 1 the 90 wide frame covers columns 115 to 204 of 320, so column 160 lies
    // in the frame and column 2 in the fill.
    const Color middle = frame.GetPixel(frame.Width() / 2, frame.Height() / 2);
    const Color side = frame.GetPixel(2, frame.Height() / 2);
    EXPECT_GT(middle.r, 0.9f);
    EXPECT_GT(side.b, 0.9f);
    EXPECT_LT(side.r, 0.1f);

    InputState input;
    // Clicks land in the frame's own pixels: the middle of the window is the middle of the game,
    // before and after the window is made larger and squarer.
    for (const auto& [w, h] : {std::pair{320, 160}, std::pair{480, 480}}) {
        // The poll between the resize and the click lets the click be mapped with the new box. At
        // 480x480 and a pixel scale of 1 a 90x160 frame is scaled by 3 to 270x480 with 105 on
        // either side, so a click at 240 maps to (240 - 105) / 3 = 45, half of 90.
        SDL_SetWindowSize(backend->Window(), w, h);
        backend->PollInput(input);
        PushMouse(SDL_MOUSEBUTTONDOWN, w / 2, h / 2);
        backend->PollInput(input);
        EXPECT_NEAR(input.PointerPosition().x, gameW / 2.0f, 2.0f) << w << "x" << h;
        EXPECT_NEAR(input.PointerPosition().y, gameH / 2.0f, 2.0f) << w << "x" << h;
        // Released so that the next size starts with a fresh press.
        PushMouse(SDL_MOUSEBUTTONUP, w / 2, h / 2);
        backend->PollInput(input);
        EXPECT_EQ(Screen::Width(), gameW);
        EXPECT_EQ(Screen::Height(), gameH);
        EXPECT_TRUE(backend->TakeRedrawRequest());
    }
}
