#pragma once

#include <memory>
#include <string>

namespace engine {
struct Sprite;
}

/// The game's artwork, painted in code once per process and registered in the main sprite
/// registry under these names. Each piece colour has a shape of its own, so the board reads
/// without colour vision too; the sprite names are also the names of the colour goals.
namespace content::Art {

inline constexpr int PIECE_COLOURS = 6;
inline constexpr int ANIMALS = 3;
/// By piece type: the six colours (YELLOW 0 .. CYAN 5), then the three animals (6 .. 8).
std::string PieceName(int type);
inline constexpr const char* MATCH_ANY = "goal_match_any";
inline constexpr const char* HIGHLIGHT_PARTNER = "highlight_partner";
inline constexpr const char* HIGHLIGHT_PRESSED = "highlight_pressed";
inline constexpr const char* SHEEN = "piece_sheen";
inline constexpr const char* BOARD_PLATE = "board_plate";
inline constexpr const char* SKY = "sky";
inline constexpr const char* NEBULA = "nebula";
inline constexpr const char* STAR = "star";
inline constexpr int PLANETS = 3;
std::string PlanetName(int index);
inline constexpr const char* SHIP = "ship";
inline constexpr const char* PANEL = "panel";
inline constexpr const char* PILL = "pill";
inline constexpr const char* COIN = "coin";
inline constexpr const char* SPARK = "spark";
inline constexpr const char* DOT = "dot";
inline constexpr const char* SQUARE = "confetti_square";
inline constexpr const char* PUFF = "puff";
inline constexpr const char* BEAM_H = "beam_row";
inline constexpr const char* BEAM_V = "beam_col";
inline constexpr int BOOSTER_KINDS = 3;
/// ROW, COL, ALL_OF_TYPE.
std::string BoosterName(int type);
inline constexpr const char* WINDOW = "window_panel";
inline constexpr const char* STRIPES = "window_stripes";
inline constexpr const char* BUTTON = "button";
inline constexpr const char* CAGE = "cage";
inline constexpr const char* BOSS = "boss";
inline constexpr const char* TRAY = "tray";
inline constexpr const char* GEAR = "icon_gear";
inline constexpr const char* NOTE = "icon_music";
inline constexpr const char* SPEAKER = "icon_sound";
inline constexpr const char* CROSS = "icon_close";
/// The sliding knob of an on/off switch.
inline constexpr const char* KNOB = "switch_knob";
/// The track of an on/off switch: a white pill, to tint.
inline constexpr const char* TRACK = "switch_track";
/// A plain rounded square, to tint.
inline constexpr const char* TILE = "tile";
/// The tutorial's pointing hand, its tip at the top, a quarter in from the left.
inline constexpr const char* FINGER = "guide_finger";
inline constexpr const char* TAP_RING = "guide_tap";
/// The cut scene's talking head.
inline constexpr const char* KEEPER = "keeper";
/// The prize wheel: a white disc each slice tints, the rim, the hub, a peg, the pointer (its
/// hinge 48 / 224 up from its bottom edge, its tip at the top), and the mini-game button's icon.
inline constexpr const char* WHEEL_SLICE = "wheel_slice";
inline constexpr const char* WHEEL_RIM = "wheel_rim";
inline constexpr const char* WHEEL_HUB = "wheel_hub";
inline constexpr const char* WHEEL_PEG = "wheel_peg";
inline constexpr const char* WHEEL_POINTER = "wheel_pointer";
inline constexpr const char* WHEEL_ICON = "icon_wheel";

/// Paints everything once per process, on any thread: only pixels are made, and the renderer
/// uploads them when first drawn. A program may start it on a worker while its window opens.
void PaintOnce();
/// Paints everything the first time (or waits for a Paint under way); later calls only make sure
/// the registry holds the sprites (a test may have cleared it).
void PaintAll();
/// A painted sprite by name; nullptr for a name not painted here.
std::shared_ptr<engine::Sprite> Get(const std::string& name);

} // namespace content::Art
