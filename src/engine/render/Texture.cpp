#include "engine/render/Texture.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<uint32_t> sNextTextureId{1};
}

Texture::Texture(Bitmap pixels, std::string name)
    : mId(sNextTextureId.fetch_add(1)), mName(std::move(name)), mPixels(std::move(pixels)) {}

void Texture::SetPixels(Bitmap pixels) {
    mPixels = std::move(pixels);
    ++mVersion;
}

} // namespace engine
