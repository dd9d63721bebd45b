/*
 * Runs frames without a window: the constructor picks a renderer and sets the screen size, then
 * each frame moves the manual clock by a fixed step and feeds scripted input.
 */
#include "engine/headless/HeadlessBackend.h"

#include "engine/DebugLog.h"
#include "engine/Screen.h"
#include "engine/headless/NullRenderer.h"
#include "engine/input/InputState.h"
#include "engine/sdl/SdlRenderer.h"

namespace engine {

HeadlessBackend::HeadlessBackend() : HeadlessBackend(Options{}) {}

HeadlessBackend::HeadlessBackend(const Options& options) : mFrameStep(options.frameStep) {
    if (options.drawing == Drawing::MEMORY) {
        mRenderer = SdlRenderer::InMemory(options.width, options.height);
        if (mRenderer) {
            mDrawsToMemory = true;
        } else {
            DebugLog::LogWarning("headless: cannot draw into memory; frames are not drawn");
        }
    }
    // Reached when no drawing was asked for or memory drawing failed, so GetRenderer has an object
    // to return.
    if (!mRenderer) {
        mRenderer = std::make_unique<NullRenderer>(options.width, options.height);
    }
    Screen::SetSize(options.width, options.height, options.dpi);
}

HeadlessBackend::~HeadlessBackend() = default;

void HeadlessBackend::BeginFrame() {
    mClock.Advance(mFrameStep);
}

bool HeadlessBackend::PollInput(InputState& input) {
    input.BeginFrame();
    mScript.Feed(input);
    // The quit flag is not reset, so later polls report it too.
    return !mQuit;
}

} // namespace engine
