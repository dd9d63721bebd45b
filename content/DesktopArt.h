#pragma once

#include "engine/render/Bitmap.h"

/// Pictures the desktop program shows outside the game's own frame, painted from the game's art.
namespace content::DesktopArt {

/// The program's icon: a star piece on a rounded square of night sky, `size` pixels square.
engine::Bitmap AppIcon(int size);
/// Starry space for the sides of a window wider than the game (stretched to cover it).
engine::Bitmap SpaceFill();
/// `source` scaled to width x height, each target pixel the mean of the source pixels it covers.
engine::Bitmap Resized(const engine::Bitmap& source, int width, int height);

} // namespace content::DesktopArt
