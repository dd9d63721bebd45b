#pragma once

#include "engine/Lifetime.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextCache.h"

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

/// A renderer over an SDL_Renderer: a window's (hardware, or whatever the video driver offers)
/// or a software one drawing into a surface in memory, which needs no display at all.
/// Each draw-list batch becomes one SDL_RenderGeometry call, with two exceptions for drivers
/// that misbehave: see SOFTWARE_REGION_LIMIT and OFFSCREEN_SYNC_FRAMES.
class SdlRenderer : public Renderer {
public:
    /// SDL's software renderer reads outside the texture (and crashes, or shows the wrong
    /// texels) when it stretches a small region of a larger texture much beyond its size. There,
    /// a region magnified past this factor is drawn from a copy of its own instead.
    static constexpr float SOFTWARE_REGION_LIMIT = 1.0f;
    /// A GL driver behind the offscreen video driver never waits for a present, so finished
    /// frames pile up in its memory without bound; every this many frames the renderer waits for
    /// the driver to catch up (by reading one pixel back).
    static constexpr int OFFSCREEN_SYNC_FRAMES = 8;

    /// A renderer for the window, with vsync when `vsync` and the driver offers it. nullptr (and
    /// a log line) when the window cannot get any renderer.
    static std::unique_ptr<SdlRenderer> ForWindow(SDL_Window* window, bool vsync);
    /// A software renderer drawing into memory, width x height pixels.
    static std::unique_ptr<SdlRenderer> InMemory(int width, int height);

    /// Where the game's frame sits in the output: `width` x `height` game pixels scaled by
    /// `scale`, the upper-left corner at output pixel (x, y). The rest of the output shows the
    /// clear colour under the fill picture, when there is one.
    struct Letterbox {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        float scale = 1.0f;
    };
    /// The placement that keeps a frame of gameW x gameH whole and centred in an output of
    /// outW x outH pixels, as large as fits.
    static Letterbox Fit(int outW, int outH, int gameW, int gameH);

    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    /// The game's frame size: the letterbox's when one is set, otherwise the output's.
    int OutputWidth() const override;
    int OutputHeight() const override;
    /// The whole output in pixels.
    int PixelWidth() const;
    int PixelHeight() const;
    void SetLetterbox(const Letterbox& box) { mBox = box; }
    const Letterbox& GetLetterbox() const { return mBox; }
    /// A picture stretched (keeping its aspect) over the whole output under the game's frame.
    void SetFill(const Bitmap& picture);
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
    /// Regions copied out of larger textures to draw them stretched (software renderer only).
    std::size_t RegionTextures() const { return mRegions.size(); }
    /// Frames between waits for the driver, 0 when it paces itself.
    int DriverSyncInterval() const { return mSyncEvery; }
    /// Overrides the interval (0: never wait), e.g. to measure what the driver does unpaced.
    void SetDriverSyncInterval(int frames) { mSyncEvery = frames > 0 ? frames : 0; }
    /// Waits taken for the driver so far.
    uint64_t DriverSyncs() const { return mSyncs; }

private:
    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface, bool vsync);
    SDL_Texture* CreateNative(const Bitmap& pixels, bool smooth, const std::string& name);
    SDL_Texture* Upload(const Texture& texture);
    void DropDeadTextures();
    void Capture();
    void SyncDriver();
    /// The whole output again, unscaled (clearing, the fill, reading pixels back).
    void UseWholeOutput();
    void UseLetterbox();
    void DrawFill();
    /// Draws a textured batch on the software renderer, stretched small regions from copies.
    void DrawSoftwareBatch(const DrawList& list, const DrawBatch& batch, SDL_Texture* native);
    SDL_Texture* RegionTexture(const Texture& texture, int x, int y, int w, int h);

    struct Uploaded {
        LifetimeWatch watch;
        uint32_t version = 0;
        SDL_Texture* texture = nullptr;
    };
    struct Region {
        LifetimeWatch watch;
        uint32_t version = 0;
        uint64_t lastUsed = 0;
        SDL_Texture* texture = nullptr;
    };
    /// Texture id, then the region's x, y, width and height in texels.
    using RegionKey = std::tuple<uint32_t, int, int, int, int>;

    SDL_Renderer* mRenderer = nullptr;
    SDL_Surface* mSurface = nullptr; ///< owned, for the in-memory renderer
    bool mVsync = false;
    bool mSoftware = false;
    int mSyncEvery = 0;
    int mFramesSinceSync = 0;
    uint64_t mSyncs = 0;
    uint64_t mFrame = 0;
    /// Texture::Destroyed() when the uploads were last looked over for dead textures.
    uint64_t mDestroyedSeen = UINT64_MAX;
    bool mKeepPixels = false;
    bool mHaveFrame = false;
    bool mDriverWarm = false;
    Bitmap mLastFrame;
    std::unordered_map<uint32_t, Uploaded> mTextures;
    std::map<RegionKey, Region> mRegions;
    std::vector<int> mRunIndices;        ///< scratch: the part of a batch drawn as it is
    std::vector<DrawVertex> mRegionQuad; ///< scratch: one group's vertices, region UVs
    TextCache mText;
    RenderStats mStats;
    Letterbox mBox;
    SDL_Texture* mFill = nullptr;
    int mFillW = 0;
    int mFillH = 0;
};

} // namespace engine
