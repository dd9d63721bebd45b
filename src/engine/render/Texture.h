#pragma once

#include "engine/Lifetime.h"
#include "engine/render/Bitmap.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

/// Pixels a renderer can draw from. The texture keeps its pixels in memory (so a renderer that is
/// recreated, or a screenshot renderer, can upload them again); a renderer uploads on first use
/// and again whenever Version() changes, and drops its copy once the texture's lifetime ends.
class Texture {
public:
    explicit Texture(Bitmap pixels, std::string name = {});
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    static std::shared_ptr<Texture> Create(Bitmap pixels, std::string name = {}) {
        return std::make_shared<Texture>(std::move(pixels), std::move(name));
    }

    /// Unique for the run, never reused: renderers key their uploads on it.
    uint32_t Id() const { return mId; }
    const std::string& Name() const { return mName; }
    int Width() const { return mPixels.Width(); }
    int Height() const { return mPixels.Height(); }
    const Bitmap& Pixels() const { return mPixels; }

    /// Replaces the pixels; renderers upload them again before the next draw.
    void SetPixels(Bitmap pixels);
    uint32_t Version() const { return mVersion; }

    /// Smooth (linear) sampling by default; pixel art may want nearest.
    bool Smooth() const { return mSmooth; }
    void SetSmooth(bool smooth) { mSmooth = smooth; }

    LifetimeWatch Watch() const { return mLifetime.Watch(); }
    /// How many textures have been destroyed in the run: a renderer looks for uploads to drop only
    /// when this moved.
    static uint64_t Destroyed();

private:
    uint32_t mId;
    std::string mName;
    Bitmap mPixels;
    uint32_t mVersion = 1;
    bool mSmooth = true;
    Lifetime mLifetime;
};

} // namespace engine
