#pragma once

#include "engine/app/Backend.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/time/Clock.h"

#include <cstdint>
#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace engine {

/// The desktop (and phone) backend: a resizable portrait window with an SDL_Renderer, mouse and
/// touch as one pointer, and frame pacing. With SDL_VIDEODRIVER=offscreen it renders real frames
/// with no display at all.
class SdlBackend : public Backend {
public:
    struct Options {
        std::string title = "Orbit Garden";
        /// The name of the program's desktop entry (without ".desktop"): the desktop matches the
        /// window to its entry, and so to its name and icon, by it. Empty: the program's name.
        std::string appId;
        /// Window size in screen points; the drawable is larger on high-dpi displays.
        int width = 540;
        int height = 960;
        bool vsync = true;
        /// Most frames per second when presenting does not wait for the display (0: no cap).
        int frameCap = 60;
        /// Seconds of game clock per frame whatever the wall clock says (offscreen captures
        /// that must not depend on the machine's speed); 0 uses the real clock.
        double fixedFrameStep = 0.0;
        bool hidden = false;
        /// 0: the screen follows the window. Otherwise the game lays out once, for the window it
        /// opened with, narrowed to at most this width : height; a resized or fullscreen window
        /// then shows that frame scaled to fit and centred, the rest filled with SetFill's
        /// picture.
        float frameAspect = 0.0f;
    };

    /// Opens the window; nullptr (with the reason in the log) when there is no display.
    static std::unique_ptr<SdlBackend> Create(const Options& options);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    const char* Name() const override { return "sdl"; }
    bool IsHeadless() const override { return false; }
    Clock& GetClock() override;
    void BeginFrame() override;
    bool PollInput(InputState& input) override;
    Renderer& GetRenderer() override { return *mRenderer; }
    void WaitForNextFrame() override;
    bool EventsWaiting() override;
    bool TakeRedrawRequest() override {
        const bool redraw = mRedraw;
        mRedraw = false;
        return redraw;
    }
    bool IsVisible() const override { return !mMinimised; }
    bool TakeFocusLoss() override { return Take(mFocusLost); }
    bool TakeFocusGain() override { return Take(mFocusGained); }

    /// The size of the game's frame in pixels (see Options::frameAspect).
    int GameWidth() const { return mGameWidth; }
    int GameHeight() const { return mGameHeight; }
    /// The window's icon (RGBA).
    void SetIcon(const Bitmap& icon);
    /// The picture around the game's frame when the window's shape is not the frame's.
    void SetFill(const Bitmap& picture) { mRenderer->SetFill(picture); }
    void SetFullscreen(bool fullscreen);
    bool IsFullscreen() const;

    SdlRenderer& Native() { return *mRenderer; }
    SDL_Window* Window() const { return mWindow; }
    /// Drawable pixels per window point (2 on a typical high-dpi display).
    float PixelScale() const { return mPixelScale; }
    /// Frames the pacing slept for, and the seconds slept (for the idle figure).
    uint64_t PacedFrames() const { return mPacedFrames; }

private:
    SdlBackend() = default;
    void UpdateScreen();
    static bool Take(bool& flag) {
        const bool was = flag;
        flag = false;
        return was;
    }
    void Handle(const SDL_Event& event, InputState& input, bool& quit);

    Options mOptions;
    SDL_Window* mWindow = nullptr;
    std::unique_ptr<SdlRenderer> mRenderer;
    RealClock mRealClock;
    ManualClock mStepClock;
    float mPixelScale = 1.0f;
    bool mMinimised = false;
    bool mRedraw = true;
    bool mKeepAwake = false;
    int64_t mActiveFinger = -1;
    bool mMouseHeld = false;
    double mNextFrameAt = 0.0;
    uint64_t mPacedFrames = 0;
    bool mVideoStarted = false;
    bool mFocusLost = false;
    bool mFocusGained = false;
    int mGameWidth = 0;
    int mGameHeight = 0;
};

} // namespace engine
