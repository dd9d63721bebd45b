#pragma once

#include <cstdint>
#include <string_view>

/// Phase of a manager state. MAX_NUMBER_OF_STATES marks a state whose phases are all done.
enum class States : int32_t { ENTER = 0, UPDATE = 1, EXIT = 2, MAX_NUMBER_OF_STATES = 3 };

/// A manager's type is also its slot in the game manager and its place in the update order.
enum class ManagerTypes : int32_t {
    INPUT = 0,
    NPC = 1,
    BOARD = 2,
    USER_EXPERIENCE = 3,
    REFEREE = 4,
    MAX_NUMBER_OF_MANAGERS = 5
};

/// Message kinds; the value indexes the router table.
enum class MessageTypes : int32_t {
    UNUSED = 0,
    POSSIBLE_MOVES = 1,
    CREATE_NEW_BOARD = 2,
    UPDATED_GRID_LOCATION = 3,
    SWAP_RESPONSE = 4,
    REQUEST_NPC_UPDATE = 5,
    NPC_FINISHED_UPDATING = 6,
    NPC_SET_RANDOM_CAGE = 7,
    TOUCH_DOWN = 8,
    TOUCH_HELD = 9,
    TOUCH_UP = 10,
    TURN_OFF_INPUT = 11,
    GRID_LOCATION_SELECTED = 12,
    SWAP_TILES = 13,
    ACKNOWLEDGE_NPC_UPDATE = 14,
    MAX_NUMBER_OF_MESSAGE_TYPES = 15
};

constexpr int32_t ToIndex(ManagerTypes type) {
    return static_cast<int32_t>(type);
}
constexpr int32_t ToIndex(MessageTypes type) {
    return static_cast<int32_t>(type);
}

constexpr int32_t NUM_MANAGER_SLOTS = ToIndex(ManagerTypes::MAX_NUMBER_OF_MANAGERS);
constexpr int32_t NUM_MESSAGE_TYPES = ToIndex(MessageTypes::MAX_NUMBER_OF_MESSAGE_TYPES);

/// The member's name ("BOARD", "SWAP_TILES"); "UNKNOWN" for a value outside the enum.
std::string_view ToString(States state);
std::string_view ToString(ManagerTypes type);
std::string_view ToString(MessageTypes type);
