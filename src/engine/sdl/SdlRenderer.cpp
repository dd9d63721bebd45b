/*
 * Turns the game's draw lists into SDL render calls, on a window or on a surface in memory. A
 * frame runs BeginFrame, any number of Draw calls, then EndFrame; BeginFrame clears the output,
 * lays the fill picture and leaves the letterbox's viewport and scale set for the draws that
 * follow. Draw uploads textures on demand into a cache keyed by texture id and checked by version,
 * and entries go once their texture has died. On the software renderer textured batches take a
 * path of their own, which may draw from small copied regions held in a second cache. The frame
 * counter ages those copies, and the viewport, scale and clip are SDL state shared by all these
 * steps, so their order matters.
 */
#include "engine/sdl/SdlRenderer.h"

#include "engine/DebugLog.h"
#include "engine/sdl/DriverSetUp.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace engine {

// Batches go to SDL_RenderGeometry without copying, so the vertex layouts must agree.
static_assert(sizeof(DrawVertex) == sizeof(SDL_Vertex));
// Equal sizes alone would not catch two fields in swapped places, so the offsets are checked as
// well.
static_assert(offsetof(DrawVertex, x) == offsetof(SDL_Vertex, position));
static_assert(offsetof(DrawVertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(DrawVertex, u) == offsetof(SDL_Vertex, tex_coord));

namespace {

/// Fully transparent pixels take the colour of an opaque neighbour, so that smooth sampling at a
/// shape's edge blends towards the shape's own colour instead of towards black.
std::vector<uint8_t> BleedEdges(const Bitmap& bitmap) {
    std::vector<uint8_t> bytes = bitmap.Bytes();
    const int w = bitmap.Width();
    const int h = bitmap.Height();
    // Neighbours are read from the untouched source, not from the copy being filled, so colour
    // spreads by exactly one pixel and the result does not depend on the scan order.
    const auto& src = bitmap.Bytes();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
            if (src[i + 3] != 0) {
                continue;
            }
            int r = 0, g = 0, b = 0, n = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) {
                        continue;
                    }
                    const std::size_t j = (static_cast<std::size_t>(ny) * w + nx) * 4;
                    if (src[j + 3] != 0) {
                        r += src[j];
                        g += src[j + 1];
                        b += src[j + 2];
                        ++n;
                    }
                }
            }
            if (n > 0) {
                // The plain average of the visible neighbours: reds of 200 and 100 give 150. Alpha
                // stays 0, so the pixel itself remains invisible and only blended samples pick up
                // its colour.
                bytes[i] = static_cast<uint8_t>(r / n);
                bytes[i + 1] = static_cast<uint8_t>(g / n);
                bytes[i + 2] = static_cast<uint8_t>(b / n);
            }
        }
    }
    return bytes;
}

// Every mode other than ADD becomes ordinary alpha blending.
SDL_BlendMode ToSdl(BlendMode blend) {
    return blend == BlendMode::ADD ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

/// Frames a copied region may go unused before it is dropped.
constexpr uint64_t REGION_KEEP_FRAMES = 600;

// Either the flag or the driver's name is enough. A renderer that cannot be queried counts as
// hardware.
bool IsSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 &&
           ((info.flags & SDL_RENDERER_SOFTWARE) != 0 ||
            (info.name != nullptr && std::strcmp(info.name, "software") == 0));
}

/// The texels a group of vertices samples, and how far it stretches them on screen.
struct Footprint {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0; ///< texel bounds, x1/y1 exclusive
    float magnification = 0.0f;
};

// Takes the bounding box of the group both in texture coordinates and on screen. With a texture 64
// texels wide, u from 0.25 to 0.375 covers texels 16 up to 24; drawn 40 units wide, those 8 texels
// are magnified 5 times. Needs at least one vertex and a texture of at least 1 x 1.
Footprint Measure(const DrawVertex* const* group, int count, int texW, int texH) {
    float u0 = group[0]->u, u1 = u0, v0 = group[0]->v, v1 = v0;
    float x0 = group[0]->x, x1 = x0, y0 = group[0]->y, y1 = y0;
    for (int i = 1; i < count; ++i) {
        const DrawVertex& p = *group[i];
        u0 = std::min(u0, p.u);
        u1 = std::max(u1, p.u);
        v0 = std::min(v0, p.v);
        v1 = std::max(v1, p.v);
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    Footprint f;
    // Rounding outwards takes in texels that are only partly covered. The clamps keep the box
    // inside the texture and at least one texel wide and high, even for u0 = u1 = 1, so
    // RegionTexture can copy it without further checks.
    f.x0 = std::clamp(static_cast<int>(std::floor(u0 * texW)), 0, texW - 1);
    f.y0 = std::clamp(static_cast<int>(std::floor(v0 * texH)), 0, texH - 1);
    f.x1 = std::clamp(static_cast<int>(std::ceil(u1 * texW)), f.x0 + 1, texW);
    f.y1 = std::clamp(static_cast<int>(std::ceil(v1 * texH)), f.y0 + 1, texH);
    // A region thinner than a texel is stretched all the more: measure it as what it samples.
    const float texelsW = std::max((u1 - u0) * texW, 1.0f);
    const float texelsH = std::max((v1 - v0) * texH, 1.0f);
    // The more stretched axis decides, since a region may be enlarged in one direction only.
    f.magnification = std::max((x1 - x0) / texelsW, (y1 - y0) / texelsH);
    return f;
}

/// Puts the corners of an upright rectangle in the order top-left, top-right, bottom-right,
/// bottom-left; false (order untouched) for any other shape. SDL's software renderer copies a
/// rectangle whose first triangle starts at another corner one texel row short, stretched.
bool OrderUpright(const DrawVertex* group[4], int corners[4]) {
    // In an upright rectangle the top-left corner has the smallest x + y and the bottom-right the
    // largest. For (10,20), (50,20), (50,40), (10,40) the sums are 30, 70, 90 and 50, so corners 0
    // and 2 are picked and the other two are told apart by x.
    int topLeft = 0;
    int bottomRight = 0;
    for (int c = 1; c < 4; ++c) {
        if (group[c]->x + group[c]->y < group[topLeft]->x + group[topLeft]->y) {
            topLeft = c;
        }
        if (group[c]->x + group[c]->y > group[bottomRight]->x + group[bottomRight]->y) {
            bottomRight = c;
        }
    }
    if (topLeft == bottomRight) {
        return false; // no area
    }
    int topRight = -1;
    int bottomLeft = -1;
    for (int c = 0; c < 4; ++c) {
        if (c != topLeft && c != bottomRight) {
            (topRight < 0 ? topRight : bottomLeft) = c;
        }
    }
    if (group[topRight]->x < group[bottomLeft]->x) {
        std::swap(topRight, bottomLeft);
    }
    const DrawVertex& tl = *group[topLeft];
    const DrawVertex& tr = *group[topRight];
    const DrawVertex& br = *group[bottomRight];
    const DrawVertex& bl = *group[bottomLeft];
    // Compared exactly: a quad turned by the slightest angle is not upright and keeps the order it
    // came in.
    if (tl.y != tr.y || bl.y != br.y || tl.x != bl.x || tr.x != br.x) {
        return false;
    }
    // The vertex pointers and their indices are permuted together, so group[c] still belongs to
    // corners[c]. Both go through temporaries because writing in place would overwrite corners not
    // yet moved.
    const int order[4] = {topLeft, topRight, bottomRight, bottomLeft};
    const DrawVertex* byCorner[4];
    int indices[4];
    for (int c = 0; c < 4; ++c) {
        byCorner[c] = group[order[c]];
        indices[c] = corners[order[c]];
    }
    std::copy(byCorner, byCorner + 4, group);
    std::copy(indices, indices + 4, corners);
    return true;
}

} // namespace

// Settles for less step by step: accelerated with vsync, accelerated without it, then software.
// Only when all of these fail is there no renderer.
std::unique_ptr<SdlRenderer> SdlRenderer::ForWindow(SDL_Window* window, bool vsync) {
    if (window == nullptr) {
        return nullptr;
    }
    const Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
    // Without vsync the first attempt already asked for exactly this, so it is not repeated.
    if (renderer == nullptr && vsync) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    }
    if (renderer == nullptr) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer == nullptr) {
        DebugLog::LogError(std::string("no renderer for the window: ") + SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    // Taken from what the renderer reports rather than from the request, because a fallback may
    // have come without vsync and HasVsync must tell the truth to whoever paces the frames.
    const bool hasVsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    std::unique_ptr<SdlRenderer> result(new SdlRenderer(renderer, nullptr, hasVsync));
    const char* video = SDL_GetCurrentVideoDriver();
    // The periodic wait applies only to a hardware driver on the offscreen video driver;
    // everywhere else mSyncEvery stays 0.
    if (!result->mSoftware && video != nullptr && std::strcmp(video, "offscreen") == 0) {
        result->mSyncEvery = OFFSCREEN_SYNC_FRAMES;
    }
    return result;
}

// Sizes below 1 are raised to 1. The surface and its renderer pass to the new object together, and
// it frees both.
std::unique_ptr<SdlRenderer> SdlRenderer::InMemory(int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(
        0, std::max(1, width), std::max(1, height), 32, SDL_PIXELFORMAT_ABGR8888);
    if (surface == nullptr) {
        DebugLog::LogError(std::string("no memory surface: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (renderer == nullptr) {
        DebugLog::LogError(std::string("no software renderer: ") + SDL_GetError());
        // Nothing owns the surface yet, so it has to be freed here.
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, surface, false));
}

// Takes ownership of both pointers. A null surface marks a window's renderer, which Draw, EndFrame
// and ReadPixels test for.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface, bool vsync)
    : mRenderer(renderer), mSurface(surface), mVsync(vsync), mSoftware(IsSoftware(renderer)) {}

// Textures go first, because destroying an SDL renderer also frees its textures and would leave
// the pointers held here dangling. The surface goes last, as the software renderer draws into it.
SdlRenderer::~SdlRenderer() {
    for (auto& [id, uploaded] : mTextures) {
        SDL_DestroyTexture(uploaded.texture);
    }
    mTextures.clear();
    for (auto& [key, region] : mRegions) {
        SDL_DestroyTexture(region.texture);
    }
    mRegions.clear();
    if (mFill != nullptr) {
        SDL_DestroyTexture(mFill);
    }
    SDL_DestroyRenderer(mRenderer);
    if (mSurface != nullptr) {
        SDL_FreeSurface(mSurface);
    }
}

// Real output pixels, not window points; 0 when SDL cannot tell the size.
int SdlRenderer::PixelWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(mRenderer, &w, &h);
    return w;
}

int SdlRenderer::PixelHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(mRenderer, &w, &h);
    return h;
}

// A box of width 0, the default, means that no letterbox is set.
int SdlRenderer::OutputWidth() const {
    return mBox.width > 0 ? mBox.width : PixelWidth();
}

int SdlRenderer::OutputHeight() const {
    return mBox.height > 0 ? mBox.height : PixelHeight();
}

// For an output of 1920 x 1080 and a game of 540 x 960 the ratios are 3.56 and 1.125. The smaller
// one wins, so the frame is 607.5 pixels wide, x is 656 and y is 0. Sizes below 1 count as 1,
// which avoids a division by zero and keeps the scale positive.
SdlRenderer::Letterbox SdlRenderer::Fit(int outW, int outH, int gameW, int gameH) {
    Letterbox box;
    box.width = std::max(1, gameW);
    box.height = std::max(1, gameH);
    box.scale = std::min(static_cast<float>(std::max(1, outW)) / box.width,
                         static_cast<float>(std::max(1, outH)) / box.height);
    box.x = static_cast<int>(std::lround((outW - box.width * box.scale) / 2));
    box.y = static_cast<int>(std::lround((outH - box.height * box.scale) / 2));
    return box;
}

void SdlRenderer::SetFill(const Bitmap& picture) {
    if (mFill != nullptr) {
        SDL_DestroyTexture(mFill);
        // Cleared at once, so that an empty picture simply removes the fill and no destroyed
        // texture is left behind.
        mFill = nullptr;
    }
    if (picture.Width() <= 0 || picture.Height() <= 0) {
        return;
    }
    mFill = CreateNative(picture, true, "letterbox fill");
    mFillW = picture.Width();
    mFillH = picture.Height();
}

void SdlRenderer::UseWholeOutput() {
    SDL_RenderSetViewport(mRenderer, nullptr);
    SDL_RenderSetScale(mRenderer, 1.0f, 1.0f);
}

void SdlRenderer::UseLetterbox() {
    if (mBox.width <= 0) {
        return;
    }
    // SDL takes the viewport in scaled units.
    SDL_RenderSetScale(mRenderer, mBox.scale, mBox.scale);
    // The position is divided by the scale, while the size is already in game pixels. With x = 656
    // and a scale of 1.125 the viewport starts at 583, which SDL scales back to about output pixel
    // 656.
    const SDL_Rect viewport{static_cast<int>(std::lround(mBox.x / mBox.scale)),
                            static_cast<int>(std::lround(mBox.y / mBox.scale)), mBox.width,
                            mBox.height};
    SDL_RenderSetViewport(mRenderer, &viewport);
}

void SdlRenderer::DrawFill() {
    const int outW = PixelWidth();
    const int outH = PixelHeight();
    // With both offsets at 0 the game's frame leaves no bars to fill, so the picture would be
    // hidden and is not drawn.
    const bool framed = mBox.width > 0 && (mBox.x > 0 || mBox.y > 0);
    if (mFill == nullptr || !framed || outW <= 0 || outH <= 0) {
        return;
    }
    // Covers the output, cut to its aspect.
    const float scale =
        std::max(static_cast<float>(outW) / mFillW, static_cast<float>(outH) / mFillH);
    // The larger ratio makes the picture cover the output, and the overhang falls outside on both
    // sides. A 1000 x 1000 picture on 1920 x 1080 is scaled by 1.92 to 1920 x 1920 and starts at y
    // = -420.
    const SDL_Rect to{static_cast<int>(std::lround((outW - mFillW * scale) / 2)),
                      static_cast<int>(std::lround((outH - mFillH * scale) / 2)),
                      static_cast<int>(std::lround(mFillW * scale)),
                      static_cast<int>(std::lround(mFillH * scale))};
    SDL_SetTextureBlendMode(mFill, SDL_BLENDMODE_BLEND);
    SDL_RenderCopy(mRenderer, mFill, nullptr, &to);
    ++mStats.drawCalls;
}

const char* SdlRenderer::DriverName() const {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(mRenderer, &info) != 0 || info.name == nullptr) {
        return "unknown";
    }
    return info.name;
}

void SdlRenderer::DropDeadTextures() {
    // Walking the uploads reads every texture's lifetime, cold lines all: only after a death.
    const uint64_t destroyed = Texture::Destroyed();
    // Region copies also expire by age, without any texture dying, so the walk is skipped only
    // when there are none. The initial value of mDestroyedSeen makes the first call walk in any
    // case.
    if (destroyed == mDestroyedSeen && mRegions.empty()) {
        return;
    }
    mDestroyedSeen = destroyed;
    for (auto it = mTextures.begin(); it != mTextures.end();) {
        if (!it->second.watch.Alive()) {
            SDL_DestroyTexture(it->second.texture);
            it = mTextures.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = mRegions.begin(); it != mRegions.end();) {
        // A copy last used in frame 100 survives through frame 700 and is dropped in frame 701.
        if (!it->second.watch.Alive() || mFrame - it->second.lastUsed > REGION_KEEP_FRAMES) {
            SDL_DestroyTexture(it->second.texture);
            it = mRegions.erase(it);
        } else {
            ++it;
        }
    }
}

// The caller owns the result, which is null after a logged failure. On little-endian machines this
// pixel format lies in memory as R, G, B, A bytes, the order BleedEdges works in, with rows of
// width x 4 bytes.
SDL_Texture* SdlRenderer::CreateNative(const Bitmap& pixels, bool smooth, const std::string& name) {
    SDL_Texture* native =
        SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                          pixels.Width(), pixels.Height());
    if (native == nullptr) {
        DebugLog::LogError("cannot upload texture " + name + ": " + SDL_GetError());
        return nullptr;
    }
    const std::vector<uint8_t> bytes = BleedEdges(pixels);
    SDL_UpdateTexture(native, nullptr, bytes.data(), pixels.Width() * 4);
    SDL_SetTextureScaleMode(native, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    ++mStats.textureUploads;
    return native;
}

// Returns a cached copy of one rectangle of the texture, made on first use. The rectangle must lie
// within the bitmap, which the clamps in Measure see to. The cache keeps ownership; null means the
// copy could not be made.
SDL_Texture* SdlRenderer::RegionTexture(const Texture& texture, int x, int y, int w, int h) {
    const RegionKey key{texture.Id(), x, y, w, h};
    auto it = mRegions.find(key);
    // The texture's pixels have changed since the copy was taken, so it is thrown away and cut
    // afresh below.
    if (it != mRegions.end() && it->second.version != texture.Version()) {
        SDL_DestroyTexture(it->second.texture);
        mRegions.erase(it);
        it = mRegions.end();
    }
    if (it == mRegions.end()) {
        const Bitmap& pixels = texture.Pixels();
        Bitmap part(w, h);
        for (int row = 0; row < h; ++row) {
            // Each row starts at ((y + row) * width + x) * 4. For a region at (16, 8) in a bitmap
            // 64 wide, row 0 starts at byte 2112.
            const auto from = pixels.Bytes().begin() +
                              (static_cast<std::ptrdiff_t>(y + row) * pixels.Width() + x) * 4;
            std::copy(from, from + static_cast<std::ptrdiff_t>(w) * 4,
                      part.Bytes().begin() + static_cast<std::ptrdiff_t>(row) * w * 4);
        }
        SDL_Texture* native = CreateNative(part, texture.Smooth(), texture.Name() + " (region)");
        if (native == nullptr) {
            return nullptr;
        }
        it =
            mRegions.emplace(key, Region{texture.Watch(), texture.Version(), mFrame, native}).first;
    }
    // Marked on every use, hit or miss, which keeps a region in steady use from ageing out.
    it->second.lastUsed = mFrame;
    return it->second.texture;
}

// Returns the native texture for the current version, uploading only when that version has not
// been seen. Null, for an empty bitmap or a failed creation, makes Draw skip the batch.
SDL_Texture* SdlRenderer::Upload(const Texture& texture) {
    auto it = mTextures.find(texture.Id());
    if (it != mTextures.end() && it->second.version == texture.Version()) {
        return it->second.texture;
    }
    const Bitmap& pixels = texture.Pixels();
    if (pixels.Empty()) {
        return nullptr;
    }
    SDL_Texture* native = nullptr;
    if (it != mTextures.end()) {
        int w = 0, h = 0;
        SDL_QueryTexture(it->second.texture, nullptr, nullptr, &w, &h);
        // An SDL texture cannot change its size, so only pixels of the same size are written into
        // the existing one.
        if (w == pixels.Width() && h == pixels.Height()) {
            native = it->second.texture;
        } else {
            SDL_DestroyTexture(it->second.texture);
            // Erased before a new one is created: if that fails, the map must not keep a pointer
            // to a destroyed texture.
            mTextures.erase(it);
        }
    }
    if (native == nullptr) {
        native = CreateNative(pixels, texture.Smooth(), texture.Name());
        if (native == nullptr) {
            return nullptr;
        }
    } else {
        const std::vector<uint8_t> bytes = BleedEdges(pixels);
        SDL_UpdateTexture(native, nullptr, bytes.data(), pixels.Width() * 4);
        SDL_SetTextureScaleMode(native,
                                texture.Smooth() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        ++mStats.textureUploads;
    }
    mTextures[texture.Id()] = Uploaded{texture.Watch(), texture.Version(), native};
    return native;
}

void SdlRenderer::BeginFrame(Color clear) {
    mStats = RenderStats{};
    DropDeadTextures();
    SDL_SetRenderTarget(mRenderer, nullptr);
    SDL_RenderSetClipRect(mRenderer, nullptr);
    UseWholeOutput();
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(mRenderer, Color::ToByte(clear.r), Color::ToByte(clear.g),
                           Color::ToByte(clear.b), Color::ToByte(clear.a));
    SDL_RenderClear(mRenderer);
    // The fill is placed in output pixels, so it comes before the letterbox is set, and after the
    // clear so that it is not wiped. The game's frame then lands on top of it.
    DrawFill();
    UseLetterbox();
}

void SdlRenderer::Draw(const DrawList& list) {
    std::optional<DriverSetUp> setUp;
    if (!mDriverWarm && mSurface == nullptr) {
        setUp.emplace(); // the driver finishes setting up on the first frame it draws
    }
    const auto& vertices = list.Vertices();
    const auto& indices = list.Indices();
    // The static_asserts at the top are what allow this cast.
    const auto* sdlVertices = reinterpret_cast<const SDL_Vertex*>(vertices.data());
    bool clipOn = false;
    for (const DrawBatch& batch : list.Batches()) {
        if (batch.indexCount <= 0) {
            continue;
        }
        if (batch.clipped) {
            if (batch.clip.width <= 0 || batch.clip.height <= 0) {
                continue; // clipped away entirely
            }
            const SDL_Rect clip{batch.clip.x, batch.clip.y, batch.clip.width, batch.clip.height};
            SDL_RenderSetClipRect(mRenderer, &clip);
            // Remembers that SDL holds a clip, so that it is lifted before the next unclipped
            // batch or at the end, and runs of unclipped batches cost no extra calls.
            clipOn = true;
        } else if (clipOn) {
            SDL_RenderSetClipRect(mRenderer, nullptr);
            clipOn = false;
        }
        SDL_Texture* native = nullptr;
        if (batch.texture) {
            native = Upload(*batch.texture);
            if (native == nullptr) {
                continue;
            }
            // For textured geometry SDL takes the blend mode from the texture, for plain geometry
            // from the renderer's draw state, hence the two different calls. One texture may serve
            // batches of different modes, so it is set for every batch.
            SDL_SetTextureBlendMode(native, ToSdl(batch.blend));
            if (mSoftware) {
                DrawSoftwareBatch(list, batch, native);
                continue;
            }
        } else {
            SDL_SetRenderDrawBlendMode(mRenderer, ToSdl(batch.blend));
        }
        // Only the batch's own vertices: SDL checks every vertex it is handed on every call.
        SDL_RenderGeometry(mRenderer, native, sdlVertices + batch.firstVertex, batch.vertexCount,
                           indices.data() + batch.firstIndex, batch.indexCount);
        ++mStats.drawCalls;
        mStats.triangles += batch.indexCount / 3;
    }
    if (clipOn) {
        SDL_RenderSetClipRect(mRenderer, nullptr);
    }
}

// Walks the batch's triangles and gathers those that can use the full texture into one run. A
// group that needs a region copy interrupts the run and is drawn by itself. Indices count from the
// batch's first vertex.
void SdlRenderer::DrawSoftwareBatch(const DrawList& list, const DrawBatch& batch,
                                    SDL_Texture* native) {
    const Texture& texture = *batch.texture;
    const int texW = texture.Width();
    const int texH = texture.Height();
    const DrawVertex* vertices = list.Vertices().data() + batch.firstVertex;
    const int vertexCount = batch.vertexCount;
    const auto* sdlVertices = reinterpret_cast<const SDL_Vertex*>(vertices);
    const int* indices = list.Indices().data() + batch.firstIndex;
    mRunIndices.clear();
    auto flushRun = [&] {
        if (mRunIndices.empty()) {
            return;
        }
        SDL_RenderGeometry(mRenderer, native, sdlVertices, vertexCount, mRunIndices.data(),
                           static_cast<int>(mRunIndices.size()));
        ++mStats.drawCalls;
        mStats.triangles += static_cast<int>(mRunIndices.size()) / 3;
        mRunIndices.clear();
    };
    // Quads (two triangles sharing a diagonal) are judged whole, anything else per triangle;
    // the draw order within the batch is kept.
    int i = 0;
    while (i + 3 <= batch.indexCount) {
        // Indices 0, 1, 2, 0, 2, 3 make a quad: the second triangle repeats the first and third
        // corner and adds one of its own. The corners are then 0, 1, 2, 3.
        const int* at = indices + i;
        const bool quad =
            i + 6 <= batch.indexCount && at[3] == at[0] && at[4] == at[2] && at[5] != at[1];
        const int used = quad ? 6 : 3;
        // For a lone triangle the fourth entry is only filler and is never read, since cornerCount
        // is 3.
        int corners[4] = {at[0], at[1], at[2], quad ? at[5] : at[2]};
        const int cornerCount = quad ? 4 : 3;
        const DrawVertex* group[4];
        for (int c = 0; c < cornerCount; ++c) {
            group[c] = &vertices[corners[c]];
        }
        const bool upright = quad && OrderUpright(group, corners);
        const Footprint f = Measure(group, cornerCount, texW, texH);
        // A group that samples the whole texture gains nothing from a copy, which would be the
        // same texture again.
        const bool whole = f.x0 == 0 && f.y0 == 0 && f.x1 == texW && f.y1 == texH;
        SDL_Texture* region = nullptr;
        if (!whole && f.magnification > SOFTWARE_REGION_LIMIT) {
            region = RegionTexture(texture, f.x0, f.y0, f.x1 - f.x0, f.y1 - f.y0);
        }
        // Also taken when the copy could not be made: the group is then drawn from the full
        // texture.
        if (region == nullptr) {
            if (upright) {
                mRunIndices.insert(mRunIndices.end(), {corners[0], corners[1], corners[2],
                                                       corners[0], corners[2], corners[3]});
            } else {
                mRunIndices.insert(mRunIndices.end(), at, at + used);
            }
            i += used;
            continue;
        }
        // The triangles gathered so far come earlier in the batch and must reach the screen first,
        // or overlapping pieces would change places.
        flushRun();
        SDL_SetTextureBlendMode(region, ToSdl(batch.blend));
        mRegionQuad.clear();
        // Maps coordinates of the full texture to the copy's own 0 to 1. For texels 16 to 24 of 64
        // the offset is 0.25 and the scale 8, so u = 0.3125 becomes 0.5, the middle of the region.
        const float scaleU = static_cast<float>(texW) / (f.x1 - f.x0);
        const float scaleV = static_cast<float>(texH) / (f.y1 - f.y0);
        const float offsetU = static_cast<float>(f.x0) / texW;
        const float offsetV = static_cast<float>(f.y0) / texH;
        for (int c = 0; c < cornerCount; ++c) {
            DrawVertex p = *group[c];
            // SDL refuses the whole draw for a coordinate a rounding step past 1.
            p.u = std::clamp((p.u - offsetU) * scaleU, 0.0f, 1.0f);
            p.v = std::clamp((p.v - offsetV) * scaleV, 0.0f, 1.0f);
            mRegionQuad.push_back(p);
        }
        // Matches the corner order in group, whether or not OrderUpright changed it. A triangle
        // uses only the first three entries.
        static constexpr int QUAD[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(mRenderer, region,
                           reinterpret_cast<const SDL_Vertex*>(mRegionQuad.data()), cornerCount,
                           QUAD, used);
        ++mStats.drawCalls;
        mStats.triangles += used / 3;
        i += used;
    }
    flushRun();
}

// Reading back makes the driver finish all queued drawing first; the pixel itself is thrown away.
void SdlRenderer::SyncDriver() {
    uint8_t pixel[4];
    const SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(mRenderer, &one, SDL_PIXELFORMAT_ABGR8888, pixel, 4);
    ++mSyncs;
}

// Reads the whole output, bars included, and so resets the viewport and scale. They stay that way
// until the next BeginFrame sets the letterbox again.
void SdlRenderer::Capture() {
    UseWholeOutput();
    const int w = PixelWidth();
    const int h = PixelHeight();
    Bitmap frame(w, h);
    if (SDL_RenderReadPixels(mRenderer, nullptr, SDL_PIXELFORMAT_ABGR8888, frame.Bytes().data(),
                             w * 4) != 0) {
        DebugLog::LogWarning(std::string("cannot read the frame back: ") + SDL_GetError());
        mHaveFrame = false;
        return;
    }
    mLastFrame = std::move(frame);
    mHaveFrame = true;
}

void SdlRenderer::EndFrame() {
    {
        // The inner block ends this guard after the present and before the driver is marked as
        // warm. From then on neither Draw nor EndFrame creates one.
        std::optional<DriverSetUp> setUp;
        if (!mDriverWarm && mSurface == nullptr) {
            setUp.emplace();
        }
        // Read before presenting: what a window holds after a present is undefined.
        if (mKeepPixels && mSurface == nullptr) {
            Capture();
            mFramesSinceSync = 0; // reading the frame back waited for the driver already
        } else if (mSyncEvery > 0 && ++mFramesSinceSync >= mSyncEvery) {
            // With an interval of 8, seven frames pass without a wait and the eighth takes it.
            SyncDriver();
            mFramesSinceSync = 0;
        }
        SDL_RenderPresent(mRenderer);
    }
    mDriverWarm = true;
    ++mFrame;
    if (mSurface != nullptr) {
        // The surface keeps its pixels after a present, so it is enough to note that a frame
        // exists; ReadPixels copies it only when asked.
        mHaveFrame = true;
    }
    mText.EndFrame();
}

// In memory the surface is read on the spot, once a first frame has ended. For a window this hands
// out the latest frame EndFrame captured, so SetKeepPixels must be on before that frame ends. On
// false, out is left untouched.
bool SdlRenderer::ReadPixels(Bitmap& out) {
    if (mSurface != nullptr) {
        if (!mHaveFrame) {
            return false;
        }
        Capture();
    }
    if (!mHaveFrame) {
        return false;
    }
    out = mLastFrame;
    return true;
}

} // namespace engine
