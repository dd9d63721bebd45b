#include "core/GameManager.h"

#include "board/BoardManager.h"
#include "control/NPCManager.h"
#include "control/RefereeManager.h"

// The managers the model brings itself. The input and user-experience managers live above the
// model and install their factories into their slots before start-up.
std::array<GameManager::ManagerFactory, NUM_MANAGER_SLOTS> GameManager::DefaultManagerFactories() {
    std::array<ManagerFactory, NUM_MANAGER_SLOTS> factories;
    factories[static_cast<std::size_t>(ToIndex(ManagerTypes::NPC))] = [] {
        return std::make_unique<NPCManager>();
    };
    factories[static_cast<std::size_t>(ToIndex(ManagerTypes::BOARD))] = [] {
        return std::make_unique<BoardManager>();
    };
    factories[static_cast<std::size_t>(ToIndex(ManagerTypes::REFEREE))] = [] {
        return std::make_unique<RefereeManager>();
    };
    return factories;
}
