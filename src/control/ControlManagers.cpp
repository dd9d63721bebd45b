/*
 * Registers factories for the two managers above the model; nothing is constructed until the game
 * manager runs them.
 */
#include "control/ControlManagers.h"

#include "control/InputManager.h"
#include "control/UserExperienceManager.h"
#include "core/GameManager.h"

#include <memory>

void InstallControlManagers(GameManager& game_manager, UserExperienceViewsSource views) {
    game_manager.SetManagerFactory(ManagerTypes::INPUT,
                                   [] { return std::make_unique<InputManager>(); });
    // Calling an empty std::function throws, so a missing source gives default views.
    game_manager.SetManagerFactory(ManagerTypes::USER_EXPERIENCE, [views = std::move(views)] {
        return std::make_unique<UserExperienceManager>(views ? views() : UserExperienceViews{});
    });
}
