/*
 * Builds the referee manager around a single idle state, placed in slot 0 before InitializeStates
 * runs.
 */
#include "control/RefereeManager.h"

#include "control/RefereeManagerStateIdle.h"

RefereeManager::RefereeManager()
    : Manager(ManagerTypes::REFEREE,
              static_cast<uint32_t>(RefereeManagerStates::MAX_REFEREE_MANAGER_STATES),
              static_cast<uint32_t>(RefereeManagerStates::IDLE)) {
    mStates[0] = std::make_unique<RefereeManagerStateIdle>();
    InitializeStates();
}
