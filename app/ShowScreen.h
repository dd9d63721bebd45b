#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace content {
struct GameScene;
}
class DebugSettingsManager;

/// A screen the developer option --show opens, for screenshots: how it sets the switches
/// before the start-up, and what it opens once the start-up has reached the level (nothing
/// for a screen the start-up shows by itself).
struct ShowScreen {
    std::string name;
    std::function<void(DebugSettingsManager&)> configure;
    std::function<void(const content::GameScene&)> open;
};

/// Every screen --show knows, by name.
std::span<const ShowScreen> ShowScreens();
std::vector<std::string> ShowScreenNames();

/// Sets the switches for the screen `name` and adds what opens it once the level plays.
void PrepareShowScreen(const std::string& name, content::GameScene& scene,
                       DebugSettingsManager& settings);
