#include "engine/sdl/SdlBackend.h"

#include "engine/sdl/DriverSetUp.h"

#include "engine/DebugLog.h"
#include "engine/Screen.h"
#include "engine/input/InputState.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>

namespace engine {

std::unique_ptr<SdlBackend> SdlBackend::Create(const Options& options) {
    // A tap on a touch screen must arrive once, as a touch; mouse events SDL makes up from it
    // are dropped in Handle, and mouse clicks must not come back as touches.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (!options.appId.empty()) {
        // Read by SDL's X11 and Wayland drivers when they open a window; a caller's setting wins.
        setenv("SDL_VIDEO_X11_WMCLASS", options.appId.c_str(), 0);
        setenv("SDL_VIDEO_WAYLAND_WMCLASS", options.appId.c_str(), 0);
    }
    // A software GL driver starts a rasterising thread per processor, one more than there are
    // with the game's main thread, which then finds its caches emptied by a rasteriser that ran
    // on its processor between frames: one processor is left to the game. A caller's setting wins.
    if (const unsigned processors = std::thread::hardware_concurrency(); processors > 1) {
        setenv("LP_NUM_THREADS", std::to_string(processors - 1).c_str(), 0);
    }
    [[maybe_unused]] DriverSetUp driverSetUp;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        DebugLog::LogWarning(std::string("no display: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlBackend> backend(new SdlBackend());
    backend->mVideoStarted = true;
    backend->mOptions = options;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    backend->mWindow =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(1, options.width), std::max(1, options.height), flags);
    if (backend->mWindow == nullptr) {
        DebugLog::LogWarning(std::string("no window: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetWindowMinimumSize(backend->mWindow, std::min(180, options.width),
                             std::min(320, options.height));
    backend->mRenderer = SdlRenderer::ForWindow(backend->mWindow, options.vsync);
    if (!backend->mRenderer) {
        return nullptr;
    }
    DebugLog::Log(std::string("video: ") + SDL_GetCurrentVideoDriver() + ", renderer " +
                  backend->mRenderer->DriverName() +
                  (backend->mRenderer->HasVsync() ? ", vsync" : ", frame cap") +
                  (backend->mRenderer->DriverSyncInterval() > 0
                       ? ", waits for the driver every " +
                             std::to_string(backend->mRenderer->DriverSyncInterval()) + " frames"
                       : std::string()));
    backend->UpdateScreen();
    return backend;
}

SdlBackend::~SdlBackend() {
    mRenderer.reset();
    if (mWindow != nullptr) {
        SDL_DestroyWindow(mWindow);
    }
    if (mVideoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

Clock& SdlBackend::GetClock() {
    if (mOptions.fixedFrameStep > 0.0) {
        return mStepClock;
    }
    return mRealClock;
}

void SdlBackend::BeginFrame() {
    if (mOptions.fixedFrameStep > 0.0) {
        mStepClock.Advance(mOptions.fixedFrameStep);
    }
}

void SdlBackend::UpdateScreen() {
    int windowW = 0, windowH = 0;
    SDL_GetWindowSize(mWindow, &windowW, &windowH);
    const int pixelW = std::max(1, mRenderer->PixelWidth());
    const int pixelH = std::max(1, mRenderer->PixelHeight());
    mPixelScale = windowW > 0 ? static_cast<float>(pixelW) / windowW : 1.0f;
    if (mGameWidth == 0 || mOptions.frameAspect <= 0.0f) {
        mGameHeight = pixelH;
        mGameWidth = pixelW;
        if (mOptions.frameAspect > 0.0f) {
            // Laid out once, for this size: a window wider than the frame gets the frame in its
            // middle.
            mGameWidth = std::min(
                pixelW, std::max(1, static_cast<int>(std::lround(pixelH * mOptions.frameAspect))));
        }
        float dpi = 0.0f;
        const int display = SDL_GetWindowDisplayIndex(mWindow);
        if (display < 0 || SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0 || dpi <= 0.0f) {
            dpi = 96.0f;
        }
        // The game lays out in drawable pixels, so its density is that of the drawable.
        Screen::SetSize(mGameWidth, mGameHeight, dpi * (mPixelScale > 1.0f ? mPixelScale : 1.0f));
    }
    mRenderer->SetLetterbox(SdlRenderer::Fit(pixelW, pixelH, mGameWidth, mGameHeight));
}

void SdlBackend::SetIcon(const Bitmap& icon) {
    if (icon.Width() <= 0 || icon.Height() <= 0) {
        return;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(icon.Bytes().data()), icon.Width(), icon.Height(), 32,
        icon.Width() * 4, SDL_PIXELFORMAT_ABGR8888);
    if (surface == nullptr) {
        DebugLog::LogWarning(std::string("no window icon: ") + SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(mWindow, surface);
    SDL_FreeSurface(surface);
}

bool SdlBackend::IsFullscreen() const {
    return (SDL_GetWindowFlags(mWindow) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlBackend::SetFullscreen(bool fullscreen) {
    if (SDL_SetWindowFullscreen(mWindow, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        DebugLog::LogWarning(std::string("fullscreen: ") + SDL_GetError());
        return;
    }
    UpdateScreen();
    mRedraw = true;
}

bool SdlBackend::PollInput(InputState& input) {
    // The game asks for the display to stay on while it runs (or for the system's setting).
    const bool keepAwake = Screen::SleepTimeout() == Screen::NEVER_SLEEP;
    if (keepAwake != mKeepAwake) {
        mKeepAwake = keepAwake;
        if (keepAwake) {
            SDL_DisableScreenSaver();
        } else {
            SDL_EnableScreenSaver();
        }
    }
    input.BeginFrame();
    bool quit = false;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        Handle(event, input, quit);
    }
    return !quit;
}

void SdlBackend::Handle(const SDL_Event& event, InputState& input, bool& quit) {
    // Output pixels to the game's frame, origin at its lower left.
    const SdlRenderer::Letterbox& box = mRenderer->GetLetterbox();
    auto fromPixels = [&](float ox, float oy, float& px, float& py) {
        px = (ox - box.x) / box.scale;
        py = mGameHeight - (oy - box.y) / box.scale;
    };
    auto fromWindow = [&](int x, int y, float& px, float& py) {
        fromPixels(x * mPixelScale, y * mPixelScale, px, py);
    };
    auto fromTouch = [&](float nx, float ny, float& px, float& py) {
        fromPixels(nx * mRenderer->PixelWidth(), ny * mRenderer->PixelHeight(), px, py);
    };
    float x = 0, y = 0;
    switch (event.type) {
    case SDL_QUIT:
        quit = true;
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            UpdateScreen();
            mRedraw = true;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            mRedraw = true;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            mMinimised = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            mMinimised = false;
            mRedraw = true;
            break;
        case SDL_WINDOWEVENT_LEAVE:
            if (!mMouseHeld && mActiveFinger < 0) {
                input.PointerLeave();
            }
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            mFocusGained = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            mFocusLost = true;
            if (mMouseHeld || mActiveFinger >= 0) {
                input.PointerCancel();
                mMouseHeld = false;
                mActiveFinger = -1;
            }
            break;
        default:
            break;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
            mActiveFinger >= 0) {
            break;
        }
        fromWindow(event.button.x, event.button.y, x, y);
        mMouseHeld = true;
        input.PointerDown(x, y);
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID || mActiveFinger >= 0) {
            break;
        }
        fromWindow(event.motion.x, event.motion.y, x, y);
        input.PointerMove(x, y);
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
            !mMouseHeld) {
            break;
        }
        fromWindow(event.button.x, event.button.y, x, y);
        mMouseHeld = false;
        input.PointerUp(x, y);
        break;
    case SDL_FINGERDOWN:
        // One pointer: a second finger is ignored until the first one lifts.
        if (mActiveFinger >= 0 || mMouseHeld) {
            break;
        }
        mActiveFinger = static_cast<int64_t>(event.tfinger.fingerId);
        fromTouch(event.tfinger.x, event.tfinger.y, x, y);
        input.PointerDown(x, y);
        break;
    case SDL_FINGERMOTION:
        if (static_cast<int64_t>(event.tfinger.fingerId) != mActiveFinger) {
            break;
        }
        fromTouch(event.tfinger.x, event.tfinger.y, x, y);
        input.PointerMove(x, y);
        break;
    case SDL_FINGERUP:
        if (static_cast<int64_t>(event.tfinger.fingerId) != mActiveFinger) {
            break;
        }
        fromTouch(event.tfinger.x, event.tfinger.y, x, y);
        mActiveFinger = -1;
        input.PointerUp(x, y);
        input.PointerLeave();
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (event.key.repeat != 0) {
            break;
        }
        if (event.key.keysym.sym == SDLK_F11) {
            // The desktop's fullscreen key belongs to the window, not to the game.
            if (event.type == SDL_KEYDOWN) {
                SetFullscreen(!IsFullscreen());
            }
            break;
        }
        Key key;
        switch (event.key.keysym.sym) {
        case SDLK_SPACE:
            key = Key::Space;
            break;
        case SDLK_ESCAPE:
            key = Key::Escape;
            break;
        case SDLK_AC_BACK:
            key = Key::Back;
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            key = Key::Return;
            break;
        case SDLK_LEFT:
            key = Key::Left;
            break;
        case SDLK_RIGHT:
            key = Key::Right;
            break;
        case SDLK_UP:
            key = Key::Up;
            break;
        case SDLK_DOWN:
            key = Key::Down;
            break;
        case SDLK_TAB:
            key = Key::Tab;
            break;
        case SDLK_1:
        case SDLK_KP_1:
            key = Key::Digit1;
            break;
        case SDLK_2:
        case SDLK_KP_2:
            key = Key::Digit2;
            break;
        case SDLK_3:
        case SDLK_KP_3:
            key = Key::Digit3;
            break;
        default:
            return;
        }
        if (event.type == SDL_KEYDOWN) {
            input.KeyDown(key);
        } else {
            input.KeyUp(key);
        }
        break;
    }
    default:
        break;
    }
}

bool SdlBackend::EventsWaiting() {
    SDL_PumpEvents();
    return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
}

void SdlBackend::WaitForNextFrame() {
    // Pacing applies even with vsync: a hidden or minimised window presents at once on many
    // drivers, and an idle game must still not spin.
    int cap = mMinimised ? 10 : mOptions.frameCap;
    if (cap <= 0) {
        return;
    }
    if (!mMinimised && mRenderer->HasVsync()) {
        cap += cap / 4; // only a runaway present is held back; vsync sets the pace
    }
    const double period = 1.0 / cap;
    const double now = mRealClock.Now();
    if (mNextFrameAt <= 0.0 || now - mNextFrameAt > period) {
        mNextFrameAt = now; // first frame, or we fell behind: start over rather than race
    }
    mNextFrameAt += period;
    const double wait = mNextFrameAt - now;
    if (wait > 0.0005) {
        std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        ++mPacedFrames;
    }
}

} // namespace engine
