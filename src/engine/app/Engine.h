#pragma once

#include "engine/app/Backend.h"
#include "engine/app/SceneDrawer.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/render/DrawList.h"
#include "engine/sdl/SdlBackend.h"

#include <array>
#include <memory>
#include <string>

namespace engine {

class Scene;

/// The frame driver: owns the backend, the scene and the frame's draw list, and runs every frame
/// in one fixed order (see RunFrame).
class Engine {
public:
    enum class BackendKind {
        /// A window when there is a display, otherwise headless (said once in the log).
        AUTO = 0,
        SDL = 1,
        HEADLESS = 2
    };
    struct Options {
        BackendKind backend = BackendKind::AUTO;
        SdlBackend::Options window;
        HeadlessBackend::Options headless;
        /// Play sound when there is a device (never in headless runs).
        bool sound = true;
        /// Font for texts; empty keeps the default.
        std::string fontPath;
    };

    Engine();
    explicit Engine(const Options& options);
    /// An engine on a backend made by the caller (tests).
    explicit Engine(std::unique_ptr<Backend> backend, bool sound = false);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Scene& GetScene() { return *mScene; }
    Backend& GetBackend() { return *mBackend; }
    Renderer& GetRenderer() { return mBackend->GetRenderer(); }
    /// The headless backend, or nullptr when a window runs.
    HeadlessBackend* Headless();
    /// What the last frame drew. A renderer that shows nothing (headless) gets no draw list
    /// unless KeepDrawList asks for one.
    const DrawList& LastDrawList() const { return mDrawLists[mLastBuilt]; }
    /// Builds every frame's draw list even for a renderer that shows nothing, for a test that
    /// reads what a frame would draw.
    void KeepDrawList(bool keep) { mKeepDrawList = keep; }

    /// One frame; see the order in Engine.cpp.
    void RunFrame();
    /// n frames back to back, with no pacing (headless runs, tests, captures).
    void RunFrames(int count);
    /// Frames paced to the display until the window is closed or Quit is called. While nothing
    /// on screen moves but stopped decoration, the loop sleeps until the next event or timed
    /// wait, looking again at least every MAX_REST_SECONDS.
    void Run();
    static constexpr double MAX_REST_SECONDS = 0.5;
    void Quit() { mQuit = true; }
    /// The player asked to close (or Quit was called) and nothing holds the quit any longer.
    bool QuitRequested() const { return mQuit && !StillSaving(); }

    /// Writes the next frame drawn as a PNG file. False at once when this renderer keeps no
    /// pixels; otherwise the result is LastScreenshotOk() after that frame.
    bool CaptureNextFrame(std::string path);
    bool LastScreenshotOk() const { return mScreenshotOk; }

    long FramesRun() const { return mFrames; }
    /// Frames actually handed to the renderer: a frame that would show exactly what is already on
    /// screen is not drawn again (an idle game costs next to nothing).
    long FramesDrawn() const { return mFramesDrawn; }

private:
    void Init(bool sound, const std::string& fontPath);
    /// Seconds the frame loop may sleep before the next frame, woken early by any event: some
    /// while the screen stands still (decoration stopped, nothing else moving, nothing new
    /// drawn), bounded by the first routine waiting for seconds; otherwise 0.
    double RestSeconds() const;
    /// The window's focus and close requests, told to the scene once each.
    void HandleApplicationEvents(bool quitAsked);
    bool StillSaving() const;
    /// Step 8 of a frame: the draw list, drawn unless the screen shows it already.
    void Render(Renderer& renderer);

    std::unique_ptr<Backend> mBackend;
    std::unique_ptr<Scene> mScene;
    /// The list on screen and the one the next frame is built in take turns, so a frame that
    /// shows something new is kept for the comparison without being copied.
    std::array<DrawList, 2> mDrawLists;
    int mLastBuilt = 0;
    int mOnScreen = 0;
    Color mOnScreenClear;
    bool mHaveOnScreen = false;
    SceneDrawer mDrawer;
    std::string mScreenshotPath;
    bool mScreenshotOk = false;
    bool mQuit = false;
    bool mQuitSent = false;
    double mQuitAt = 0.0;
    bool mKeepDrawList = false;
    /// The last frame gave the renderer something new to show.
    bool mDrewLastFrame = false;
    long mFrames = 0;
    long mFramesDrawn = 0;
};

} // namespace engine
