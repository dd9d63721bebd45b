#pragma once

#include "control/UserExperienceViews.h"

#include <functional>

class GameManager;

/// Where the user-experience manager finds its views when the game core starts; asked once, when
/// the manager is made, so the UI can be built after this is installed.
using UserExperienceViewsSource = std::function<UserExperienceViews()>;

/// Puts the input manager into slot 0 and the user-experience manager into slot 3 of the game
/// manager's factory table. The game's start-up calls it before StartUp; without it the game core
/// runs only the model's three managers.
void InstallControlManagers(GameManager& game_manager, UserExperienceViewsSource views);
