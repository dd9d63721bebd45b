#pragma once

#include "engine/render/Sprite.h"

#include <memory>
#include <string>
#include <vector>

/// The demo's artwork, painted at start-up into one atlas: six gems, a planet, a star, a spark
/// and a button plate. Sprites are registered in the main registry under these names.
namespace DemoArt {

inline constexpr int GEM_COUNT = 6;
/// "gem0" .. "gem5"
std::string GemName(int index);
inline constexpr const char* PLANET = "planet";
inline constexpr const char* STAR = "star";
inline constexpr const char* SPARK = "spark";
inline constexpr const char* BUTTON = "button";

/// Paints everything and registers it; returns the atlas texture's sprites.
std::vector<std::shared_ptr<engine::Sprite>> PaintAll();

} // namespace DemoArt
