/*
 * Registers factories for the input and user-experience managers; neither manager is made, nor any
 * view looked up, until the factory runs.
 */
#include "input/ControlManagers.h"

#include "core/GameManager.h"
#include "input/InputManager.h"
#include "input/UserExperienceManager.h"
#include "stage/GameUI.h"
#include "stage/OrbitRefs.h"
#include "ui/OrbitButton.h"

#include <memory>

void InstallControlManagers(GameManager& game_manager, UserExperienceViewsSource views) {
    game_manager.SetManagerFactory(ManagerTypes::INPUT,
                                   [] { return std::make_unique<InputManager>(); });
    game_manager.SetManagerFactory(ManagerTypes::USER_EXPERIENCE, [views = std::move(views)] {
        // Calling an empty std::function would throw, so a missing source yields default views
        // instead.
        return std::make_unique<UserExperienceManager>(views ? views() : UserExperienceViews{});
    });
}

UserExperienceViews UserExperienceViewsOf(const GameUI& ui) {
    UserExperienceViews views;
    // visualBoard is only the fallback for a UI root whose board is unset.
    views.board = ui.board ? ui.board : ui.visualBoard;
    views.settingsButton = ui.buttonShowSettings;
    views.miniGameButton = ui.buttonMiniGame;
    // The booster tray joins these once it is a UI element of its own.
    return views;
}

void InstallControlManagers(GameManager& game_manager) {
    // The lambda captures nothing and reads OrbitRefs::ui when called, so a UI root set after
    // installation is still found.
    InstallControlManagers(game_manager, [] {
        return OrbitRefs::ui ? UserExperienceViewsOf(*OrbitRefs::ui) : UserExperienceViews{};
    });
}
