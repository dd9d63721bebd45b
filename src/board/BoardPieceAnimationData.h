#pragma once

#include "board/BoardPieceMoves.h"
#include "board/BoardUpdateInformation.h"

#include <cstdint>
#include <string_view>
#include <vector>

enum class BoardPieceAnimationType : int32_t {
    SWAP = 0,
    REMOVE = 1,
    FALL = 2,
    FILL = 3,
    SHUFFLE = 4,
    START = 5,
    END = 6
};

/// The member's name ("SWAP", "FILL"); "UNKNOWN" for a value outside the enum.
constexpr std::string_view ToString(BoardPieceAnimationType type) {
    switch (type) {
    case BoardPieceAnimationType::SWAP:
        return "SWAP";
    case BoardPieceAnimationType::REMOVE:
        return "REMOVE";
    case BoardPieceAnimationType::FALL:
        return "FALL";
    case BoardPieceAnimationType::FILL:
        return "FILL";
    case BoardPieceAnimationType::SHUFFLE:
        return "SHUFFLE";
    case BoardPieceAnimationType::START:
        return "START";
    case BoardPieceAnimationType::END:
        return "END";
    }
    return "UNKNOWN";
}

/// One animation step of a packet: its kind, the pieces it moves, and extra information.
class BoardPieceAnimationData {
public:
    BoardPieceAnimationData() = default;
    explicit BoardPieceAnimationData(BoardPieceAnimationType type) : mType(type) {}

    BoardPieceAnimationType mType = BoardPieceAnimationType::SWAP;
    std::vector<BoardPieceMoves> mMovesList;
    std::vector<BoardUpdateInformation> mInformationList;
};
