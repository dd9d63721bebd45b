#pragma once

#include <string>

/// The icon sizes of the desktop's icon theme that the install puts the program's icon in.
inline constexpr int ICON_SIZES[] = {16, 24, 32, 48, 64, 128, 256, 512};

/// Writes the program's icon as DIR/hicolor/NxN/apps/APP_ID.png for every size of ICON_SIZES
/// (APP_ID: the desktop's name for the game, as its desktop entry is named); returns the exit
/// code (errors printed).
int WriteIcons(const std::string& dir);

/// Writes every sound clip the game plays as DIR/NAME.wav (16-bit mono), for measuring and
/// listening to them with other tools; returns the exit code.
int WriteSounds(const std::string& dir);

/// Writes a contact sheet of every sprite the game draws, each on a checkerboard with its name,
/// as a PNG; returns the exit code.
int WriteSpriteSheet(const std::string& path);
