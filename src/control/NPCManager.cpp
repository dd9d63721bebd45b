/*
 * Builds the NPC manager with its five states, starting in BASIC.
 */
#include "control/NPCManager.h"

#include "control/NPCManagerStateBasic.h"
#include "control/NPCManagerUpdateStates.h"

NPCManager::NPCManager()
    : Manager(ManagerTypes::NPC, static_cast<uint32_t>(NPCManagerStates::MAX_NPC_MANAGER_STATES),
              static_cast<uint32_t>(NPCManagerStates::BASIC)) {
    // Each index must equal the state's value in NPCManagerStates, and all slots are filled before
    // InitializeStates runs.
    mStates[0] = std::make_unique<NPCManagerStateBasic>();
    mStates[1] = std::make_unique<NPCManagerStateEnemyUpdate>();
    mStates[2] = std::make_unique<NPCManagerStateEnvironmentUpdate>();
    mStates[3] = std::make_unique<NPCManagerStateGridMoveUpdate>();
    mStates[4] = std::make_unique<NPCManagerStateGridTypeUpdate>();
    InitializeStates();
}
