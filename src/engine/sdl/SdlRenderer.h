#pragma once

#include "engine/Lifetime.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextCache.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

/// A renderer over an SDL_Renderer: a window's (hardware, or whatever the video driver offers)
/// or a software one drawing into a surface in memory, which needs no display at all.
/// Each draw-list batch becomes one SDL_RenderGeometry call.
class SdlRenderer : public Renderer {
public:
    /// A renderer for the window, with vsync when `vsync` and the driver offers it. nullptr (and
    /// a log line) when the window cannot get any renderer.
    static std::unique_ptr<SdlRenderer> ForWindow(SDL_Window* window, bool vsync);
    /// A software renderer drawing into memory, width x height pixels.
    static std::unique_ptr<SdlRenderer> InMemory(int width, int height);

    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    int OutputWidth() const override;
    int OutputHeight() const override;
    void BeginFrame(Color clear) override;
    void Draw(const DrawList& list) override;
    void EndFrame() override;
    void SetKeepPixels(bool keep) override { mKeepPixels = keep; }
    bool ReadPixels(Bitmap& out) override;
    TextCache* Text() override { return &mText; }
    RenderStats Stats() const override { return mStats; }

    /// True when presenting waits for the display's refresh (so no frame cap is needed).
    bool HasVsync() const { return mVsync; }
    /// The driver's name ("opengl", "software", ...), for the log.
    const char* DriverName() const;
    SDL_Renderer* Native() const { return mRenderer; }
    /// Textures uploaded and still held.
    std::size_t UploadedTextures() const { return mTextures.size(); }

private:
    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface, bool vsync);
    SDL_Texture* Upload(const Texture& texture);
    void DropDeadTextures();
    void Capture();

    struct Uploaded {
        LifetimeWatch watch;
        uint32_t version = 0;
        SDL_Texture* texture = nullptr;
    };

    SDL_Renderer* mRenderer = nullptr;
    SDL_Surface* mSurface = nullptr; ///< owned, for the in-memory renderer
    bool mVsync = false;
    bool mKeepPixels = false;
    bool mHaveFrame = false;
    bool mDriverWarm = false;
    Bitmap mLastFrame;
    std::unordered_map<uint32_t, Uploaded> mTextures;
    TextCache mText;
    RenderStats mStats;
};

} // namespace engine
