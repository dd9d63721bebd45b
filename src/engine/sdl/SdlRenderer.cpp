#include "engine/sdl/SdlRenderer.h"

#include "engine/DebugLog.h"
#include "engine/sdl/DriverSetUp.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

namespace engine {

// Batches go to SDL_RenderGeometry without copying, so the vertex layouts must agree.
static_assert(sizeof(DrawVertex) == sizeof(SDL_Vertex));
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
                bytes[i] = static_cast<uint8_t>(r / n);
                bytes[i + 1] = static_cast<uint8_t>(g / n);
                bytes[i + 2] = static_cast<uint8_t>(b / n);
            }
        }
    }
    return bytes;
}

SDL_BlendMode ToSdl(BlendMode blend) {
    return blend == BlendMode::ADD ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

} // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::ForWindow(SDL_Window* window, bool vsync) {
    if (window == nullptr) {
        return nullptr;
    }
    const Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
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
    const bool hasVsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, nullptr, hasVsync));
}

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
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, surface, false));
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface, bool vsync)
    : mRenderer(renderer), mSurface(surface), mVsync(vsync) {}

SdlRenderer::~SdlRenderer() {
    for (auto& [id, uploaded] : mTextures) {
        SDL_DestroyTexture(uploaded.texture);
    }
    mTextures.clear();
    SDL_DestroyRenderer(mRenderer);
    if (mSurface != nullptr) {
        SDL_FreeSurface(mSurface);
    }
}

int SdlRenderer::OutputWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(mRenderer, &w, &h);
    return w;
}

int SdlRenderer::OutputHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(mRenderer, &w, &h);
    return h;
}

const char* SdlRenderer::DriverName() const {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(mRenderer, &info) != 0 || info.name == nullptr) {
        return "unknown";
    }
    return info.name;
}

void SdlRenderer::DropDeadTextures() {
    for (auto it = mTextures.begin(); it != mTextures.end();) {
        if (!it->second.watch.Alive()) {
            SDL_DestroyTexture(it->second.texture);
            it = mTextures.erase(it);
        } else {
            ++it;
        }
    }
}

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
        if (w == pixels.Width() && h == pixels.Height()) {
            native = it->second.texture;
        } else {
            SDL_DestroyTexture(it->second.texture);
            mTextures.erase(it);
        }
    }
    if (native == nullptr) {
        native = SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                   pixels.Width(), pixels.Height());
        if (native == nullptr) {
            DebugLog::LogError("cannot upload texture " + texture.Name() + ": " + SDL_GetError());
            return nullptr;
        }
    }
    const std::vector<uint8_t> bytes = BleedEdges(pixels);
    SDL_UpdateTexture(native, nullptr, bytes.data(), pixels.Width() * 4);
    SDL_SetTextureScaleMode(native, texture.Smooth() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    mTextures[texture.Id()] = Uploaded{texture.Watch(), texture.Version(), native};
    ++mStats.textureUploads;
    return native;
}

void SdlRenderer::BeginFrame(Color clear) {
    mStats = RenderStats{};
    DropDeadTextures();
    SDL_SetRenderTarget(mRenderer, nullptr);
    SDL_RenderSetClipRect(mRenderer, nullptr);
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(mRenderer, Color::ToByte(clear.r), Color::ToByte(clear.g),
                           Color::ToByte(clear.b), Color::ToByte(clear.a));
    SDL_RenderClear(mRenderer);
}

void SdlRenderer::Draw(const DrawList& list) {
    std::optional<DriverSetUp> setUp;
    if (!mDriverWarm && mSurface == nullptr) {
        setUp.emplace(); // the driver finishes setting up on the first frame it draws
    }
    const auto& vertices = list.Vertices();
    const auto& indices = list.Indices();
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
            SDL_SetTextureBlendMode(native, ToSdl(batch.blend));
        } else {
            SDL_SetRenderDrawBlendMode(mRenderer, ToSdl(batch.blend));
        }
        SDL_RenderGeometry(mRenderer, native, sdlVertices, static_cast<int>(vertices.size()),
                           indices.data() + batch.firstIndex, batch.indexCount);
        ++mStats.drawCalls;
        mStats.triangles += batch.indexCount / 3;
    }
    if (clipOn) {
        SDL_RenderSetClipRect(mRenderer, nullptr);
    }
}

void SdlRenderer::Capture() {
    const int w = OutputWidth();
    const int h = OutputHeight();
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
        std::optional<DriverSetUp> setUp;
        if (!mDriverWarm && mSurface == nullptr) {
            setUp.emplace();
        }
        // Read before presenting: what a window holds after a present is undefined.
        if (mKeepPixels && mSurface == nullptr) {
            Capture();
        }
        SDL_RenderPresent(mRenderer);
    }
    mDriverWarm = true;
    if (mSurface != nullptr) {
        mHaveFrame = true;
    }
    mText.EndFrame();
}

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
