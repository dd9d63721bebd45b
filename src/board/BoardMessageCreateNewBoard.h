#pragma once

#include "board/BoardData.h"
#include "core/Message.h"

#include <cstdint>

/// A board snapshot: sent once when the first board is built, and carried unrouted inside every
/// turn packet. The layout is indexed [row][column]; an empty cell has type 0 and object id -1.
/// Everyone holds it as const; only the board writes a snapshot again, and only one that nobody
/// else holds any more.
class BoardMessageCreateNewBoard : public Message {
public:
    BoardMessageCreateNewBoard(uint32_t board_width, uint32_t board_height,
                               BoardDataArray type_layout_array)
        : Message(MessageTypes::CREATE_NEW_BOARD), mBoardWidth(board_width),
          mBoardHeight(board_height), mTypeLayoutArray(std::move(type_layout_array)) {}

    uint32_t mBoardWidth;
    uint32_t mBoardHeight;
    BoardDataArray mTypeLayoutArray;
};
