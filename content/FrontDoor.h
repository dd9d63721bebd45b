#pragma once

// What a player meets before and around the board: the splash, the main menu, the settings
// button and window.

#include <string>

namespace engine {
class Scene;
}
namespace OrbitUI {
class OrbitButtonToggle;
class SettingsWindow;
} // namespace OrbitUI

namespace content {

struct GameScene;

/// The splash, the main menu and the settings button and window, on the "Menu" layer above the
/// in-game UI, wired into the UI root.
void BuildFrontDoor(engine::Scene& scene, GameScene& parts);

/// One more on/off row of the settings window, below the others: `label` on the left, the switch
/// on the right. The window's panel grows to hold it.
OrbitUI::OrbitButtonToggle* AddSettingsToggle(engine::Scene& scene, OrbitUI::SettingsWindow& window,
                                              const std::string& name, const std::string& label,
                                              const std::string& icon = "");

} // namespace content
