#pragma once

#include "engine/app/Backend.h"
#include "engine/headless/ScriptedInput.h"
#include "engine/time/Clock.h"

#include <memory>

namespace engine {

/// The backend with no window: a manual clock, scripted input, and a renderer that draws into
/// memory (for screenshots, with no display needed) or nowhere.
class HeadlessBackend : public Backend {
public:
    enum class Drawing { NONE = 0, MEMORY = 1 };
    struct Options {
        int width = 1080;
        int height = 1920;
        float dpi = 420.0f;
        Drawing drawing = Drawing::NONE;
        /// Seconds the clock moves at the start of every frame; 0 leaves it all to the caller.
        double frameStep = 1.0 / 60.0;
    };

    HeadlessBackend();
    explicit HeadlessBackend(const Options& options);
    ~HeadlessBackend() override;

    const char* Name() const override { return "headless"; }
    bool IsHeadless() const override { return true; }
    Clock& GetClock() override { return mClock; }
    void BeginFrame() override;
    bool PollInput(InputState& input) override;
    Renderer& GetRenderer() override { return *mRenderer; }

    ManualClock& Manual() { return mClock; }
    ScriptedInput& Script() { return mScript; }
    void SetFrameStep(double seconds) { mFrameStep = seconds; }
    double FrameStep() const { return mFrameStep; }
    /// Makes the next PollInput report a quit, as a closed window would.
    void RequestQuit() { mQuit = true; }
    /// The next frame hears that the window lost the focus, as a phone app sent to the background.
    void LoseFocus() { mFocusLost = true; }
    bool TakeFocusLoss() override {
        const bool lost = mFocusLost;
        mFocusLost = false;
        return lost;
    }
    /// True when frames are drawn into memory.
    bool DrawsToMemory() const { return mDrawsToMemory; }

private:
    ManualClock mClock;
    ScriptedInput mScript;
    std::unique_ptr<Renderer> mRenderer;
    double mFrameStep;
    bool mQuit = false;
    bool mFocusLost = false;
    bool mDrawsToMemory = false;
};

} // namespace engine
