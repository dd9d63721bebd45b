#pragma once

#include <string>

/// Artwork of the board preview, painted at start-up into one atlas and registered in the main
/// sprite registry under these names. Each of the six piece colours has a shape of its own, so
/// the pieces read without colour vision too.
namespace PreviewArt {

inline constexpr int PIECE_KINDS = 6;
/// "preview_piece0" .. "preview_piece5", by piece type (YELLOW 0 .. CYAN 5).
std::string PieceName(int type);
/// Ring around a partner of a pressed piece, and around the pressed piece itself.
inline constexpr const char* HIGHLIGHT_PARTNER = "preview_highlight_partner";
inline constexpr const char* HIGHLIGHT_PRESSED = "preview_highlight_pressed";
inline constexpr const char* BOARD_PLATE = "preview_board_plate";
inline constexpr const char* CELL_LIGHT = "preview_cell_light";
inline constexpr const char* CELL_DARK = "preview_cell_dark";
inline constexpr const char* SKY = "preview_sky";
inline constexpr const char* NEBULA = "preview_nebula";
inline constexpr const char* STAR = "preview_star";
inline constexpr const char* PLANET = "preview_planet";
inline constexpr const char* MOON = "preview_moon";
inline constexpr const char* PANEL = "preview_panel";

/// Paints everything once per process; later calls only make sure the sprites are registered.
void PaintAll();

} // namespace PreviewArt
