#pragma once

namespace OrbitUI {
class Board;
class OrbitUIElement;
} // namespace OrbitUI

/// The views the user-experience manager works on, taken from the UI root when the game core
/// starts. Any of them may be missing: the manager then skips what needs it and says so in its
/// log.
struct UserExperienceViews {
    /// The board view whose pieces follow the board model.
    OrbitUI::Board* board = nullptr;
    /// Touches that start on these are not board touches.
    OrbitUI::OrbitUIElement* settingsButton = nullptr;
    OrbitUI::OrbitUIElement* miniGameButton = nullptr;
    OrbitUI::OrbitUIElement* boosterTray = nullptr;
};
