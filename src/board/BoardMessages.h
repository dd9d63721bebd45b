#pragma once

#include "board/BoardMessageCreateNewBoard.h"
#include "board/BoardMessageSwapResponse.h"
#include "core/Message.h"

#include <array>
#include <cstdint>
#include <vector>

// The board payloads: snapshot and swap response have headers of their own (the turn packet
// carries a snapshot), included here so one include brings every board message.

/// Per direction (LEFT, RIGHT, UP, DOWN) the object ids a swap that way would clear; empty when
/// that swap clears nothing.
using PossibleDirections = std::array<std::vector<int32_t>, 4>;

class BoardMessagePossibleMoves : public Message {
public:
    explicit BoardMessagePossibleMoves(PossibleDirections available_movements)
        : Message(MessageTypes::POSSIBLE_MOVES),
          mPossibleDirections(std::move(available_movements)) {}
    const PossibleDirections mPossibleDirections;
};

class BoardMessageUpdateGridLocation : public Message {
public:
    BoardMessageUpdateGridLocation() : Message(MessageTypes::UPDATED_GRID_LOCATION) {}
};
