#pragma once

#include "input/UserExperienceViews.h"

#include <functional>

class GameManager;
class GameUI;

/// Where the user-experience manager finds its views when the game core starts; asked once, when
/// the manager is made, so the UI can be built after this is installed.
using UserExperienceViewsSource = std::function<UserExperienceViews()>;

/// Puts the input manager into slot 0 and the user-experience manager into slot 3 of the game
/// manager's factory table. The game's start-up calls it before StartUp; without it the game core
/// runs only the model's three managers.
void InstallControlManagers(GameManager& game_manager, UserExperienceViewsSource views);

/// The views of a UI root: its board and the two buttons whose touches are not board touches.
UserExperienceViews UserExperienceViewsOf(const GameUI& ui);
/// The same, with the views of the scene's UI root as it stands when the game core starts (none
/// when the scene has no UI root).
void InstallControlManagers(GameManager& game_manager);
