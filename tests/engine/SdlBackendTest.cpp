#include "engine/sdl/SdlBackend.h"
#include "engine/Screen.h"
#include "engine/input/InputState.h"

#include <SDL.h>
#include <gtest/gtest.h>

using namespace engine;

namespace {

std::unique_ptr<SdlBackend> OpenWindow(int width = 100, int height = 200) {
    SdlBackend::Options options;
    options.width = width;
    options.height = height;
    options.hidden = true;
    return SdlBackend::Create(options);
}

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
    ASSERT_TRUE(backend->PollInput(input));

    // A click: window y runs down, the game's y runs up.
    PushMouse(SDL_MOUSEBUTTONDOWN, 10, 50);
    // The mouse event SDL makes from a touch is a duplicate and must not count.
    PushMouse(SDL_MOUSEMOTION, 90, 190, SDL_TOUCH_MOUSEID);
    ASSERT_TRUE(backend->PollInput(input));
    EXPECT_TRUE(input.PrimaryWentDown());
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
    EXPECT_FLOAT_EQ(input.PointerPosition().x, Screen::Width() * 0.5f);
    EXPECT_FLOAT_EQ(input.PointerPosition().y, Screen::Height() * 0.75f);
    PushFinger(SDL_FINGERMOTION, 8, 0.1f, 0.1f);
    PushFinger(SDL_FINGERUP, 8, 0.1f, 0.1f);
    ASSERT_TRUE(backend->PollInput(input));
    EXPECT_TRUE(input.PrimaryHeld());
    EXPECT_FLOAT_EQ(input.PointerPosition().x, Screen::Width() * 0.5f);
    PushFinger(SDL_FINGERUP, 7, 0.5f, 0.5f);
    ASSERT_TRUE(backend->PollInput(input));
    EXPECT_TRUE(input.PrimaryReleased());
    EXPECT_FLOAT_EQ(input.PointerPosition().y, Screen::Height() * 0.5f);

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
    EXPECT_TRUE(backend->TakeRedrawRequest());
    EXPECT_FALSE(backend->TakeRedrawRequest());
    EXPECT_EQ(Screen::Width(), backend->GetRenderer().OutputWidth());
    SDL_SetWindowSize(backend->Window(), 150, 240);
    backend->PollInput(input);
    EXPECT_EQ(backend->GetRenderer().OutputWidth(), static_cast<int>(150 * backend->PixelScale()));
    EXPECT_EQ(Screen::Width(), backend->GetRenderer().OutputWidth());
    EXPECT_EQ(Screen::Height(), backend->GetRenderer().OutputHeight());
    EXPECT_TRUE(backend->TakeRedrawRequest()) << "a resized window is drawn again";
}
