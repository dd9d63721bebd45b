/*
 * Sets up three states and passes requests from outside on to the normal one, which does the board
 * and touch work. Each call looks that state up afresh through Normal() and does nothing while
 * another state is current, so callers need no check of their own.
 */
#include "input/UserExperienceManager.h"

#include "input/UserExperienceManagerNormal.h"
#include "input/UserExperienceManagerStates.h"

UserExperienceManager::UserExperienceManager(const UserExperienceViews& views)
    : Manager(
          ManagerTypes::USER_EXPERIENCE,
          static_cast<uint32_t>(UserExperienceManagerStates::MAX_USER_EXPERIENCE_MANAGER_STATES),
          static_cast<uint32_t>(UserExperienceManagerStates::NORMAL)) {
    // The indices must equal the UserExperienceManagerStates values (NORMAL 0, PAUSED 1, TOUCHING
    // 2), because the base class is told by those numbers how many slots there are and which one
    // starts.
    mStates[0] = std::make_unique<UserExperienceManagerNormal>(views);
    mStates[1] = std::make_unique<UserExperienceManagerPaused>();
    mStates[2] = std::make_unique<UserExperienceManagerTouching>();
    InitializeStates();
}

UserExperienceManagerNormal* UserExperienceManager::Normal() const {
    return dynamic_cast<UserExperienceManagerNormal*>(CurrentState());
}

void UserExperienceManager::ResetInputStates() {
    if (UserExperienceManagerNormal* normal = Normal()) {
        normal->mInputHandler->ResetInput();
    }
}

void UserExperienceManager::UpdateBoardForPossibleMatches(
    const PossibleDirections& possible_matches) {
    if (UserExperienceManagerNormal* normal = Normal()) {
        normal->mInputHandler->UpdateBoardBasedOnTouchDown(possible_matches);
    }
}

void UserExperienceManager::ReplaceBoard(const BoardDataArray& board_types) {
    if (UserExperienceManagerNormal* normal = Normal()) {
        normal->UpdateBoardTypes(board_types);
    }
}
