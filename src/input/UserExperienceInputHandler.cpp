/*
 * Follows one touch through press, drag and release and sorts each stage into UI element, board,
 * scene or nothing. SetTouchDown and SetTouchUp store a position and call HandleTouch, which picks
 * the stage from which positions are still unset. The classifiers leave their results in members,
 * and the text they return is only logged. ResetInput has to run between touches, because a
 * leftover up position would make the next press count as a release.
 */
#include "input/UserExperienceInputHandler.h"

#include "core/GameManager.h"
#include "presentation/Board.h"
#include "presentation/BoosterContainer.h"
#include "presentation/Piece.h"
#include "ui/OrbitButton.h"
#include "ui/OrbitGrid.h"
#include "ui/OrbitUIElement.h"

#include <algorithm>
#include <cstdio>

namespace {

std::string PositionText(engine::Vector3 position) {
    char text[96];
    // snprintf stops at the buffer's size, so very large coordinates are cut short instead of
    // overrunning it.
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", position.x, position.y, position.z);
    return text;
}

bool IsNone(engine::Vector3 position) {
    // All three axes must be -1 for a position to count as unset. Exact comparison works because
    // the marker is assigned, not computed.
    return position.x == -1 && position.y == -1 && position.z == -1;
}

bool Contains(const engine::Rect& rect, engine::Vector3 point) {
    return point.x >= rect.x && point.x <= rect.x + rect.width && point.y >= rect.y &&
           point.y <= rect.y + rect.height;
}

} // namespace

UserExperienceInputHandler::UserExperienceInputHandler(bool is_accepting_input,
                                                       const UserExperienceViews& views)
    : mViews(views) {
    mTouchPositionDown = NO_POSITION;
    mTouchPositionUp = NO_POSITION;
    mCurrentTouchLocation = NO_POSITION;
    // One hundredth of the shorter screen side as it is at construction: 1080 by 1920 gives 10.8.
    MINIMUM_SWIPE_MAGNITUDE =
        static_cast<float>(std::min(engine::Screen::Width(), engine::Screen::Height())) / 100.0f;
    mIsAcceptingInput = is_accepting_input;
    Initialize();
}

void UserExperienceInputHandler::Initialize() {
    // Only forgets the pieces; ResetInput is the one that also hides their highlights.
    mHighlightedPieces.clear();
    mLog.Log("Initializing Input Handler");
    if (mViews.board == nullptr) {
        Logger::Log("no board view: touches will find no cell", "UserExperienceInputHandler");
        return;
    }
    mViews.board->Build();
}

void UserExperienceInputHandler::ResetInput() {
    // One past the last column and row, which the range check in ClassifyTouchDown can never
    // store, so it stands for no cell.
    mGridObjectIndex = {GameManager::columns, GameManager::rows};
    mHasTouchOccurred = false;
    mHasBoardTouchEnded = false;
    mTouchWasTap = false;
    mTouchHeldCount = 0;
    mTouchPositionDown = NO_POSITION;
    mTouchPositionUp = NO_POSITION;
    mCurrentTouchLocation = NO_POSITION;
    mUniquePositionsThatMatch.clear();
    // Hide first, then clear, since this list is the record of what was lit. It holds plain
    // pointers, so highlighted pieces must still exist when this runs.
    for (OrbitUI::Piece* piece : mHighlightedPieces) {
        piece->HideHighlight();
    }
    mHighlightedPieces.clear();
}

void UserExperienceInputHandler::UpdateBoardBasedOnTouchDown(
    const PossibleDirections& possible_matches) {
    // Without a board the grid is null, and each id below is then logged and skipped.
    OrbitUI::OrbitGrid* grid = mViews.board ? mViews.board->grid : nullptr;
    for (const std::vector<int32_t>& ids : possible_matches) {
        for (int32_t id : ids) {
            OrbitUI::Piece* piece =
                (grid && id >= 0 && static_cast<size_t>(id) < grid->piecesJumpTable.size())
                    ? grid->piecesJumpTable[static_cast<size_t>(id)]
                    : nullptr;
            if (piece == nullptr) {
                Logger::Log("no piece for object id " + std::to_string(id),
                            "UserExperienceInputHandler");
                continue;
            }
            piece->ShowHighlight(OrbitUI::Piece::HIGHLIGHT_PARTNER);
            // An id found in two directions is listed twice, so it also counts twice in the log
            // and is hidden twice, not just once.
            mHighlightedPieces.push_back(piece);
        }
    }
    if (Logger::sLoggingEnabled && mLog.mIsEnabled) {
        mLog.Log("Highlighted: " + std::to_string(mHighlightedPieces.size()));
    }
}

void UserExperienceInputHandler::SetTouchDown(engine::Vector3 position) {
    mTouchPositionDown = position;
    mTouchHeldCount = 0;
    mHasTouchOccurred = true;
    if (Logger::sLoggingEnabled && mLog.mIsEnabled) {
        // At least 1, so that the division below cannot be by zero.
        const float width = static_cast<float>(std::max(engine::Screen::Width(), 1));
        const float height = static_cast<float>(std::max(engine::Screen::Height(), 1));
        mLog.Log("touch: " + PositionText(position));
        // The same point scaled to a 1080 by 1920 screen, for comparing logs between devices: x
        // 360 on a width of 720 becomes 540.
        mLog.Log("ref touch: " +
                 PositionText({position.x * 1080.0f / width, position.y * 1920.0f / height, 0}));
    }
    HandleTouch();
}

void UserExperienceInputHandler::HandleTouch() {
    if (IsNone(mTouchPositionDown)) {
        return;
    }
    // The classifiers run even with logging off because they change state. A set up position means
    // release whatever the current location is; without one, an unset current location means press
    // and a set one means drag.
    std::string classification;
    if (IsNone(mTouchPositionUp)) {
        classification = IsNone(mCurrentTouchLocation) ? ClassifyTouchDown() : ClassifyDrag();
    } else {
        classification = ClassifyRelease();
    }
    if (Logger::sLoggingEnabled && mLog.mIsEnabled) {
        mLog.Log(classification + PositionText(mTouchPositionDown) + "   " +
                 PositionText(mTouchPositionUp));
    }
}

void UserExperienceInputHandler::SetTouchUp(engine::Vector3 position) {
    // A release without a press before it is ignored, so it cannot leave an up position behind.
    if (!mHasTouchOccurred) {
        return;
    }
    // A tap needs at least one held frame and fewer than the minimum; a count of 0 does not mark
    // one.
    if (mTouchHeldCount > 0 && mTouchHeldCount < MINIMUM_TOUCH_FRAME_COUNT) {
        mTouchWasTap = true;
    }
    // Must be stored before HandleTouch, which recognises a release by it. The element is
    // forgotten only after classification, while the positions stay readable until ResetInput.
    mTouchPositionUp = position;
    HandleTouch();
    mHasTouchOccurred = false;
    mCurrentlyTouchedUI = nullptr;
}

bool UserExperienceInputHandler::HasInputOccurredOnDragable(engine::Vector3 start,
                                                            engine::Vector3 end) const {
    OrbitUI::OrbitUIElement* hit = nullptr;
    // True for a drag that begins on the booster tray and ends over the board. The element hit is
    // not needed, but IsInBounds requires somewhere to put it.
    return mViews.boosterTray && mViews.boosterTray->IsInBounds(start, hit) && mViews.board &&
           mViews.board->IsInsideBoard(end.XY());
}

OrbitUI::OrbitUIElement* UserExperienceInputHandler::ElementAt(engine::Vector3 point) const {
    // The order decides overlaps: settings button, then mini-game button, then booster tray. The
    // result is the element IsInBounds reports, which need not be the entry asked.
    for (OrbitUI::OrbitUIElement* element :
         {mViews.settingsButton, mViews.miniGameButton, mViews.boosterTray}) {
        OrbitUI::OrbitUIElement* hit = nullptr;
        if (element && element->IsInBounds(point, hit) && hit) {
            return hit;
        }
    }
    return nullptr;
}

bool UserExperienceInputHandler::CellAt(engine::Vector3 point, engine::Vector2& cell) const {
    // Gives the caller a defined value even without a board; the return value says whether a cell
    // was found.
    cell = {-1, -1};
    return mViews.board && mViews.board->GetGridIntersection(point.XY(), cell);
}

std::string UserExperienceInputHandler::ClassifyTouchDown() {
    mLog.Log("Do touch down");
    // UI elements are tried before the board, so an element lying over the board takes the press
    // and no cell is selected.
    if (OrbitUI::OrbitUIElement* element = ElementAt(mTouchPositionDown)) {
        mLog.Log("Do touch down 1");
        mCurrentlyTouchedUI = element;
        if (dynamic_cast<OrbitUI::OrbitButton*>(element)) {
            mLog.Log("(mCurrentlyTouchedUI is OrbitUI.OrbitButton)");
        } else if (auto* booster = dynamic_cast<OrbitUI::Booster*>(element)) {
            mLog.Log("(mCurrentlyTouchedUI is OrbitUI.Booster)");
            // Only a booster is told of the press here; for a button it is just remembered and
            // logged.
            booster->OnMousePressed();
        } else {
            mLog.Log("Could not figure out what was touched. Error");
        }
        return "UserExperienceInputHandler HandleTouch: input started on a button: ";
    }
    engine::Vector2 cell;
    if (CellAt(mTouchPositionDown, cell)) {
        mLog.Log("Do touch down 2");
        const CellIndex index{static_cast<int32_t>(cell.x), static_cast<int32_t>(cell.y)};
        // A cell outside the grid is still reported as a board touch, but the stored index and
        // selection flag stay as they were.
        if (index[0] >= 0 && index[0] < GameManager::columns && index[1] >= 0 &&
            index[1] < GameManager::rows) {
            mGridObjectIndex = index;
            mIndicesSelection = true;
        }
        return "UserExperienceInputHandler HandleTouch: input started on the board: ";
    }
    mLog.Log("Do touch down 3");
    return "UserExperienceInputHandler HandleTouch: input did nothing useful. Ignoring: ";
}

std::string UserExperienceInputHandler::ClassifyDrag() {
    mLog.Log("Do drag");
    OrbitUI::OrbitUIElement* hit = nullptr;
    // Compares with the element remembered at the press, so this is skipped when the touch began
    // elsewhere.
    if (mCurrentlyTouchedUI && mCurrentlyTouchedUI->IsInBounds(mCurrentTouchLocation, hit)) {
        return "UserExperienceInputHandler HandleTouch: We are still touchign the same UI "
               "Object: ";
    }
    if (HasInputOccurredOnDragable(mTouchPositionDown, mCurrentTouchLocation)) {
        return "UserExperienceInputHandler HandleTouch: We have touched a draggable object, so a "
               "booster: ";
    }
    // No label fits, so the log line holds just the positions. A drag changes none of the touch
    // results.
    return "";
}

std::string UserExperienceInputHandler::ClassifyRelease() {
    mLog.Log("Do touch up");
    OrbitUI::OrbitUIElement* hit = nullptr;
    // Looks the element up again from the press position. The tests run from the most specific to
    // the broadest, and the first match wins, so a release on the pressed element never counts as
    // a drop or board touch.
    if (OrbitUI::OrbitUIElement* element = ElementAt(mTouchPositionDown);
        element && element->IsInBounds(mTouchPositionUp, hit)) {
        return "UserExperienceInputHandler HandleTouch: input intersected with the same button as "
               "before: ";
    }
    if (HasInputOccurredOnDragable(mTouchPositionDown, mTouchPositionUp)) {
        return "UserExperienceInputHandler HandleTouch: input started with a dragable, and was "
               "dropped usefully: ";
    }
    engine::Vector2 downCell;
    engine::Vector2 upCell;
    // Both ends must find a cell, but not the same one, so a swipe between cells qualifies. This
    // is the one branch that sets mHasBoardTouchEnded; a swipe that leaves the board does not.
    if (CellAt(mTouchPositionDown, downCell) && CellAt(mTouchPositionUp, upCell)) {
        mHasBoardTouchEnded = true;
        return "UserExperienceInputHandler HandleTouch: input started and ended on the board: ";
    }
    if (Contains(mSceneRect, mTouchPositionDown) && Contains(mSceneRect, mTouchPositionUp)) {
        return "UserExperienceInputHandler HandleTouch: input intersected with the scene: ";
    }
    return "UserExperienceInputHandler HandleTouch: input did nothing useful. Ignoring: ";
}
