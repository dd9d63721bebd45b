/*
 * Moves pixels between Bitmap and PNG files through SDL surfaces. Saving wraps the bitmap's own
 * bytes in a surface without copying them, while loading hands the decoded surface to
 * TakeSurfaceAsBitmap, which converts it, copies it row by row and frees it.
 */
#include "engine/render/Renderer.h"

#include "engine/DebugLog.h"
#include "engine/render/SurfaceBitmap.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

namespace engine {

bool Renderer::SaveScreenshot(const std::string& path) {
    Bitmap pixels;
    if (!ReadPixels(pixels)) {
        DebugLog::LogWarning("screenshot not written (this renderer keeps no pixels): " + path);
        return false;
    }
    return SavePng(pixels, path);
}

bool SavePng(const Bitmap& bitmap, const std::string& path) {
    if (bitmap.Empty()) {
        DebugLog::LogWarning("screenshot not written (empty image): " + path);
        return false;
    }
    // ABGR8888 is R, G, B, A in memory on little- and big-endian alike, as Bitmap stores it.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(bitmap.Bytes().data()), bitmap.Width(), bitmap.Height(), 32,
        bitmap.Width() * 4, SDL_PIXELFORMAT_ABGR8888);
    if (surface == nullptr) {
        DebugLog::LogError(std::string("screenshot failed: ") + SDL_GetError());
        return false;
    }
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    // Frees the surface alone: SDL does not own pixels supplied by the caller, so the bitmap keeps
    // them.
    SDL_FreeSurface(surface);
    if (!ok) {
        DebugLog::LogError("screenshot failed: " + path + ": " + IMG_GetError());
    }
    return ok;
}

Bitmap LoadPng(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) {
        DebugLog::LogWarning("cannot read image " + path + ": " + IMG_GetError());
        return {};
    }
    return TakeSurfaceAsBitmap(loaded);
}

Bitmap TakeSurfaceAsBitmap(SDL_Surface* surface) {
    if (surface == nullptr) {
        return {};
    }
    // The conversion makes a separate surface, so the source is freed at once, before the result
    // is tested, and does not leak on failure.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(surface);
    if (rgba == nullptr) {
        return {};
    }
    Bitmap bitmap(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int row = 0; row < rgba->h; ++row) {
        // SDL may pad its rows, so each start is found through pitch, whereas the bitmap's rows
        // follow one another without gaps.
        const auto* from = static_cast<const uint8_t*>(rgba->pixels) + row * rgba->pitch;
        std::copy(from, from + rgba->w * 4, bitmap.Bytes().begin() + row * rgba->w * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return bitmap;
}

} // namespace engine
