#pragma once

#include "core/Message.h"

#include <array>
#include <cstdint>

class UserExperienceMessageTurnOffInput : public Message {
public:
    UserExperienceMessageTurnOffInput() : Message(MessageTypes::TURN_OFF_INPUT) {}
};

class UserExperienceMessageAcknowledgeNPCUpdate : public Message {
public:
    UserExperienceMessageAcknowledgeNPCUpdate() : Message(MessageTypes::ACKNOWLEDGE_NPC_UPDATE) {}
};

/// The cell (x = column, y = row) of the piece the player selected.
class UserExperienceMessageGridLocationSelected : public Message {
public:
    explicit UserExperienceMessageGridLocationSelected(const std::array<int32_t, 2>& indices)
        : Message(MessageTypes::GRID_LOCATION_SELECTED), mIndices(indices) {}
    const std::array<int32_t, 2> mIndices;
};

/// A point (x = column, y = row) of a swap, whole-number values.
using SwapPoint = std::array<float, 2>;

/// Element 0 is the cell of the piece the player moves, element 1 its neighbour in the swipe
/// direction.
class UserExperienceMessageSwapTiles : public Message {
public:
    UserExperienceMessageSwapTiles(const SwapPoint& primary, const SwapPoint& secondary)
        : Message(MessageTypes::SWAP_TILES), mSwapLocations{primary, secondary} {}
    UserExperienceMessageSwapTiles(float primary_x, float primary_y, float secondary_x,
                                   float secondary_y)
        : UserExperienceMessageSwapTiles(SwapPoint{primary_x, primary_y},
                                         SwapPoint{secondary_x, secondary_y}) {}
    const std::array<SwapPoint, 2> mSwapLocations;
};
