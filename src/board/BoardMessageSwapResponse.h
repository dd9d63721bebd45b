#pragma once

#include "board/BoardMessageSwapResponsePacket.h"
#include "core/Message.h"

#include <vector>

/// The packets of one turn in the order they happened; empty when the swap was not valid, so a
/// receiver checks before reading the first packet's snapshot.
class BoardMessageSwapResponse : public Message {
public:
    explicit BoardMessageSwapResponse(std::vector<BoardMessageSwapResponsePacket> packets)
        : Message(MessageTypes::SWAP_RESPONSE), mBoardUpdatePackets(std::move(packets)) {}

    const std::vector<BoardMessageSwapResponsePacket> mBoardUpdatePackets;
};
