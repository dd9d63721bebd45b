#pragma once

#include "board/BoardMessages.h"
#include "board/BoardPieceMoves.h"
#include "core/Logger.h"
#include "engine/Math.h"
#include "engine/Screen.h"
#include "input/UserExperienceViews.h"

#include <cstdint>
#include <string>
#include <vector>

namespace OrbitUI {
class Piece;
}

/// The user-experience manager's touch state: highlights the pieces a pressed piece could match
/// with and hides them again on reset, and classifies touches that arrive as messages (button,
/// booster, board cell, scene).
class UserExperienceInputHandler {
public:
    /// A position no touch has: (-1, -1, -1).
    static constexpr engine::Vector3 NO_POSITION{-1, -1, -1};
    static constexpr int32_t MINIMUM_TOUCH_FRAME_COUNT = 15;

    explicit UserExperienceInputHandler(bool is_accepting_input,
                                        const UserExperienceViews& views = {});

    /// Builds the board view's touch geometry; the only place it is measured.
    void Initialize();
    /// Hides every highlight and forgets the touch.
    void ResetInput();
    /// Highlights the piece of every object id listed, direction by direction.
    void UpdateBoardBasedOnTouchDown(const PossibleDirections& possible_matches);

    void SetTouchDown(engine::Vector3 position);
    void HandleTouch();
    void SetTouchUp(engine::Vector3 position);
    /// Starts in the booster tray and ends strictly inside the board.
    bool HasInputOccurredOnDragable(engine::Vector3 start, engine::Vector3 end) const;

    bool mIsAcceptingInput = false;
    engine::Vector3 mTouchPositionDown = NO_POSITION;
    engine::Vector3 mTouchPositionUp = NO_POSITION;
    engine::Vector3 mCurrentTouchLocation = NO_POSITION;
    bool mHasTouchOccurred = false;
    bool mHasBoardTouchEnded = false;
    float MINIMUM_SWIPE_MAGNITUDE = 0;
    int32_t mTouchHeldCount = 0;
    bool mTouchWasTap = false;
    /// (columns, rows) of the game grid means no cell.
    CellIndex mGridObjectIndex{0, 0};
    bool mIndicesSelection = false;
    std::vector<engine::Vector2> mUniquePositionsThatMatch;
    OrbitUI::OrbitUIElement* mCurrentlyTouchedUI = nullptr;
    engine::Rect mSceneRect;
    std::vector<OrbitUI::Piece*> mHighlightedPieces;
    Logger mLog{false, "UserExperienceInputHandler"};

private:
    std::string ClassifyTouchDown();
    std::string ClassifyDrag();
    std::string ClassifyRelease();
    /// The element under the point among the settings button, the mini-game button and the
    /// booster tray, tested in that order.
    OrbitUI::OrbitUIElement* ElementAt(engine::Vector3 point) const;
    bool CellAt(engine::Vector3 point, engine::Vector2& cell) const;

    UserExperienceViews mViews;
};
