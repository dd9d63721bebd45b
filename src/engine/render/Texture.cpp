/*
 * Hands out run-wide texture ids and counts destructions through two atomics shared by all
 * textures, while SetPixels bumps a per-texture version so that renderers can tell their upload is
 * stale.
 */
#include "engine/render/Texture.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<uint32_t> sNextTextureId{1};
std::atomic<uint64_t> sDestroyed{0};
} // namespace

Texture::Texture(Bitmap pixels, std::string name)
    : mId(sNextTextureId.fetch_add(1)), mName(std::move(name)), mPixels(std::move(pixels)) {}

Texture::~Texture() {
    sDestroyed.fetch_add(1, std::memory_order_relaxed);
}

uint64_t Texture::Destroyed() {
    return sDestroyed.load(std::memory_order_relaxed);
}

void Texture::SetPixels(Bitmap pixels) {
    mPixels = std::move(pixels);
    ++mVersion;
}

} // namespace engine
