#pragma once

#include "engine/render/Bitmap.h"

struct SDL_Surface;

namespace engine {

/// Copies any SDL surface into an RGBA bitmap and frees the surface; empty when it cannot be
/// converted. For the loaders inside the engine only.
Bitmap TakeSurfaceAsBitmap(SDL_Surface* surface);

} // namespace engine
