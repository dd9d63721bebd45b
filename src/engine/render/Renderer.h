#pragma once

#include "engine/render/Bitmap.h"
#include "engine/render/Color.h"
#include "engine/render/DrawList.h"

#include <string>

namespace engine {

class TextCache;

/// What a frame cost the renderer; read by tests and benchmarks.
struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int textureUploads = 0;
};

/// Draws a frame's DrawList to some output: a window, an offscreen target, memory, or nowhere.
/// Implemented by the backends; the game never sees which.
class Renderer {
public:
    virtual ~Renderer() = default;

    /// Output size in pixels (the drawable size, which is larger than the window on high-dpi).
    virtual int OutputWidth() const = 0;
    virtual int OutputHeight() const = 0;

    /// Clears the output and starts a frame.
    virtual void BeginFrame(Color clear) = 0;
    /// Draws the list's batches in order.
    virtual void Draw(const DrawList& list) = 0;
    /// Finishes the frame (presents it on a window).
    virtual void EndFrame() = 0;

    /// Keep the pixels of every frame from now on (a screenshot needs them read before the frame
    /// is presented). Renderers that draw into memory keep them anyway.
    virtual void SetKeepPixels(bool keep) = 0;
    /// Whether frames can be read back at all (a renderer that draws nowhere cannot).
    virtual bool CanCapture() const { return true; }
    /// False for a renderer that shows nothing to anyone: the frame driver then builds no draw
    /// list for it.
    virtual bool ShowsFrames() const { return true; }
    /// The pixels of the frame drawn last; false when this renderer keeps no pixels.
    virtual bool ReadPixels(Bitmap& out) = 0;
    /// Writes the frame drawn last as a PNG file; false (and a log line) on failure.
    bool SaveScreenshot(const std::string& path);

    /// The text cache draw lists should use, or nullptr when this renderer draws no text.
    virtual TextCache* Text() = 0;
    /// Figures of the last frame.
    virtual RenderStats Stats() const = 0;
};

/// Writes a bitmap as a PNG file; false and a log line on failure.
bool SavePng(const Bitmap& bitmap, const std::string& path);
/// Reads a PNG file (for tests comparing pixels); empty on failure.
Bitmap LoadPng(const std::string& path);

} // namespace engine
