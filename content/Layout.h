#pragma once

#include "ui/Element.h"

#include <vector>

namespace content {

/// A box in percent of the reference screen, y from the bottom, as a layout line writes it.
struct LayoutBox {
    float minX;
    float minY;
    float maxX;
    float maxY;
};

/// Where the built-in layout puts the board, the HUD and the backdrop: the views are made on these
/// boxes and the UI build places them there again.
namespace layout {
inline constexpr LayoutBox GOALS = {5, 56, 95, 56.5f};
inline constexpr LayoutBox BOARD = {13, 17, 87, 54};
inline constexpr LayoutBox BOOSTERS = {26, 7.2f, 73, 16};
/// The area the background scene's ship roams; the rating popups use it too.
inline constexpr LayoutBox BACKGROUND_SCENE = {49, 66, 51, 75};
} // namespace layout

/// The layout the UI build places the scene by when it reads no layout file: the boxes above and,
/// without geometry, every other element a layout file may place.
std::vector<OrbitUI::Element> BuiltInLayout();

} // namespace content
