#pragma once

// The painters behind content/Art.h: each returns one picture, drawn in code.

#include "content/Art.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Color.h"

#include <array>

namespace engine {
class Painter;
}

namespace content::Art::Draw {

/// The six piece colours, by piece type.
inline constexpr std::array<engine::Color, PIECE_COLOURS> PIECE_BASE = {
    engine::Color::FromBytes(255, 200, 40),  // YELLOW
    engine::Color::FromBytes(50, 120, 250),  // BLUE
    engine::Color::FromBytes(235, 55, 70),   // RED
    engine::Color::FromBytes(60, 200, 90),   // GREEN
    engine::Color::FromBytes(165, 168, 185), // GREY
    engine::Color::FromBytes(40, 220, 230),  // CYAN
};

inline engine::Color Scaled(engine::Color c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

inline engine::Color Lighter(engine::Color c, float t) {
    return engine::Color::Lerp(c, engine::Color::White(), t);
}

/// A cartoon eye looking a little to the side.
void Eye(engine::Painter& p, float x, float y, float r, engine::Color iris);

// Pieces and what is drawn with them (PieceArt.cpp).
engine::Bitmap Piece(int type);
engine::Bitmap Animal(int kind);
engine::Bitmap MatchAny();
engine::Bitmap Highlight(engine::Color color);
engine::Bitmap Sheen();
engine::Bitmap BoosterIcon(int kind);
engine::Bitmap Cage();
/// A piece with its colour's mark in the corner, for the colour aid (ComfortViews.cpp).
engine::Bitmap AidedPiece(int type);

// The screen around the board (SceneArt.cpp).
engine::Bitmap Plate();
engine::Bitmap Sky();
engine::Bitmap Nebula();
engine::Bitmap Star();
engine::Bitmap Planet(int index);
engine::Bitmap Ship();
engine::Bitmap Panel();
engine::Bitmap Pill(engine::Color color);
engine::Bitmap Coin();
engine::Bitmap Spark();
engine::Bitmap Dot();
engine::Bitmap Confetti();
engine::Bitmap Puff();
engine::Bitmap Beam(bool across);
engine::Bitmap Tile();
engine::Bitmap Window();
engine::Bitmap Stripes();
engine::Bitmap Boss();

// Menu and settings icons (IconArt.cpp).
engine::Bitmap Gear();
engine::Bitmap Note();
engine::Bitmap Speaker();
engine::Bitmap Cross();
engine::Bitmap Knob();

// The tutorial's and the cut scene's guides (GuideArt.cpp).
engine::Bitmap Finger();
engine::Bitmap TapRing();
engine::Bitmap Keeper();

// The prize wheel (WheelArt.cpp).
engine::Bitmap WheelSlice();
engine::Bitmap WheelRim();
engine::Bitmap WheelHub();
engine::Bitmap Peg();
engine::Bitmap WheelPointer();
engine::Bitmap WheelIcon();

} // namespace content::Art::Draw
