#pragma once

#include "engine/render/Renderer.h"
#include "engine/time/Clock.h"

namespace engine {

class InputState;

/// What a platform gives the frame driver: a clock, input events, a renderer and a window.
/// The headless backend fakes all of them; the SDL backend has the real ones.
class Backend {
public:
    virtual ~Backend() = default;

    virtual const char* Name() const = 0;
    virtual bool IsHeadless() const = 0;

    /// The clock the frame time is read from.
    virtual Clock& GetClock() = 0;
    /// Called first thing in a frame, before the clocks are sampled (a headless clock steps here).
    virtual void BeginFrame() {}
    /// Starts the input state's frame and feeds it this frame's events. Returns false when the
    /// player asked to quit (closed the window).
    virtual bool PollInput(InputState& input) = 0;
    virtual Renderer& GetRenderer() = 0;
    /// True once after the platform lost what was on screen (exposed, resized, restored): the
    /// next frame must be drawn even when nothing in it changed.
    virtual bool TakeRedrawRequest() { return false; }
    /// Whether the window shows at all: a minimised or hidden window draws nothing.
    virtual bool IsVisible() const { return true; }
    /// True once after the window lost the player's focus (or the app went to the background).
    virtual bool TakeFocusLoss() { return false; }
    /// True once after the window got the focus back.
    virtual bool TakeFocusGain() { return false; }
    /// Blocks until the next frame is due when presenting does not wait for the display itself,
    /// so an idle game does not spin. Returns at once in headless runs.
    virtual void WaitForNextFrame() {}
    /// Whether platform events (input, window changes) wait to be read: they end a rest of the
    /// frame loop at once.
    virtual bool EventsWaiting() { return false; }
};

} // namespace engine
