#pragma once

#include "engine/render/Renderer.h"

namespace engine {

/// A renderer that draws nothing: for tests and automatic play where no one looks. It still
/// counts what it was given, so a test can see that a frame drew something.
class NullRenderer : public Renderer {
public:
    NullRenderer(int width, int height) : mWidth(width), mHeight(height) {}

    void SetOutputSize(int width, int height) {
        mWidth = width;
        mHeight = height;
    }
    int OutputWidth() const override { return mWidth; }
    int OutputHeight() const override { return mHeight; }
    void BeginFrame(Color) override { mStats = RenderStats{}; }
    void Draw(const DrawList& list) override;
    void EndFrame() override {}
    void SetKeepPixels(bool) override {}
    bool CanCapture() const override { return false; }
    bool ShowsFrames() const override { return false; }
    bool ReadPixels(Bitmap&) override { return false; }
    TextCache* Text() override { return nullptr; }
    RenderStats Stats() const override { return mStats; }

private:
    int mWidth;
    int mHeight;
    RenderStats mStats;
};

} // namespace engine
