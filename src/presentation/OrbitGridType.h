#pragma once

#include "ui/OrbitUIElement.h"

namespace OrbitUI {

/// Which sprite list of the board an entry belongs to.
enum class BoardType { NORMAL = 0, BOSS = 1, SPECIAL1 = 2, MAX_BOARD_TYPE = 3 };

/// Carries the sprite of one piece type in its image; its id is what a piece of that type is
/// called.
class OrbitGridType : public OrbitUIElement {
public:
    BoardType boardType = BoardType::NORMAL;
};

} // namespace OrbitUI
