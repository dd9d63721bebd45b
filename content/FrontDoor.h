#pragma once

// What a player meets before and around the board: the splash, the main menu, the settings
// button and window.

#include "engine/Math.h"

#include <string>

namespace engine {
class Button;
class Scene;
class SceneObject;
} // namespace engine
namespace OrbitUI {
class OrbitButton;
class OrbitButtonToggle;
class OrbitWindow;
class SettingsWindow;
} // namespace OrbitUI

namespace content {

struct GameScene;

/// The splash, the main menu and the settings button and window, on the "Menu" layer above the
/// in-game UI, wired into the UI root.
void BuildFrontDoor(engine::Scene& scene, GameScene& parts);

/// Closes the window when pressed (a close control, the dimmed screen around a panel).
void ClosesWindow(engine::Button& button, OrbitUI::OrbitWindow& window);
/// On the "Menu" layer, which the in-game UI's show-and-hide leaves alone.
void PutOnMenuLayer(engine::SceneObject& object);
/// The window's dimmed screen and its panel of `size` in the middle, with a title and a close
/// control; a press on the dimmed screen, the close control or Escape closes it. Returns the panel.
engine::SceneObject* AddClosablePanel(engine::Scene& scene, OrbitUI::OrbitWindow& window,
                                      const std::string& title, engine::Vector2 size,
                                      engine::Vector2 titleSize);
/// A square button beside the booster tray, `minX` % from the screen's left, with an icon.
OrbitUI::OrbitButton* AddSideButton(engine::Scene& scene, GameScene& parts, const std::string& name,
                                    const std::string& id, float minX, const std::string& icon);

/// One more on/off row of the settings window, below the others: `label` on the left, the switch
/// on the right. The window's panel grows to hold it.
OrbitUI::OrbitButtonToggle* AddSettingsToggle(engine::Scene& scene, OrbitUI::SettingsWindow& window,
                                              const std::string& name, const std::string& label,
                                              const std::string& icon = "");

} // namespace content
