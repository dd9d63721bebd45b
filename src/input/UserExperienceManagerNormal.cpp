/*
 * Turns incoming messages into board updates and into one pending step, test_value, which
 * OnUpdate() carries out and then clears. Layouts reach the pieces as soon as their message is
 * handled, while swipes are judged later: press, hold and release feed the input handler, and the
 * release step turns them into a swap message and resets the touch. An NPC update is the one step
 * that stays pending over several updates, and it blocks other steps until it is reported
 * finished. Both the layout code and the swipe code address cells as (column, row), but the grid
 * and the layout are looked up by row first.
 */
#include "input/UserExperienceManagerNormal.h"

#include "board/BoardMessages.h"
#include "core/GameManager.h"
#include "core/InputMessages.h"
#include "core/UserExperienceMessages.h"
#include "presentation/Board.h"
#include "presentation/Piece.h"
#include "ui/OrbitGrid.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

bool UserExperienceManagerNormal::IsBoardReady = false;

namespace {

engine::Vector3 ToVector(const TouchPosition& position) {
    return {position[0], position[1], position[2]};
}

// The upper bounds are exclusive, so the (columns, rows) marker for "no cell" fails the test, as
// does a step off any edge.
bool InsideBoard(int32_t x, int32_t y) {
    return x >= 0 && x < GameManager::columns && y >= 0 && y < GameManager::rows;
}

/// The payload of a message of the given kind; null for a message of that kind without it.
template <class T> const T* Payload(const MessagePtr& message) {
    // The cast checks the real class, so a message whose kind and class disagree gives null
    // instead of being misread. A null message gives null too.
    return dynamic_cast<const T*>(message.get());
}

float Sign(float value) {
    return value > 0 ? 1.0f : (value < 0 ? -1.0f : 0.0f);
}

} // namespace

UserExperienceManagerNormal::UserExperienceManagerNormal(const UserExperienceViews& views)
    : mViews(views) {
    mLog.mModuleName = "UserExperienceManagerNormal";
    mInputHandler = std::make_unique<UserExperienceInputHandler>(false, mViews);
    mLog.Log("UserExperienceManagerNormal::UserExperienceManagerNormal()");
    mInputHandler->mSceneRect = engine::Rect{1, 1335, 1438, 1225};
    // One past the last column and row, so InsideBoard() rejects the selection and no swap can be
    // sent before a cell has been picked.
    mInputHandler->mGridObjectIndex = {GameManager::columns, GameManager::rows};
    mInputHandler->mIndicesSelection = false;
}

// The kinds are collected in a set, so calling this again adds no duplicates.
std::set<MessageTypes> UserExperienceManagerNormal::GetMessagesToListenFor() {
    for (MessageTypes kind :
         {MessageTypes::TOUCH_DOWN, MessageTypes::TOUCH_UP, MessageTypes::TOUCH_HELD,
          MessageTypes::POSSIBLE_MOVES, MessageTypes::CREATE_NEW_BOARD, MessageTypes::SWAP_RESPONSE,
          MessageTypes::REQUEST_NPC_UPDATE}) {
        mMessagesToListenFor.insert(kind);
    }
    return mMessagesToListenFor;
}

// There is a single slot, so the last accepted request before an update wins: a TOUCH_BEGAN
// followed by TOUCH_RELEASED in one batch leaves only the release. A REFRESH_BOARD overwritten
// this way costs nothing visible, since SetNewBoard() has already applied the layout.
void UserExperienceManagerNormal::RequestStep(int32_t step) {
    // While an NPC update runs unfinished, every other request is dropped.
    if (!mUpdatingNPC || mNPCFinishedUpdating) {
        test_value = step;
    }
}

void UserExperienceManagerNormal::FinishStep() {
    RequestStep(IDLE);
}

// Messages are taken in list order, and one that cannot be handled is logged without stopping the
// rest of the batch.
void UserExperienceManagerNormal::HandleMessages(const MessageList& messages) {
    for (const MessagePtr& message : messages) {
        if (!HandleMessage(message)) {
            mLog.Log("Error in UserExperienceManagerNormal::HandleMessages. Received a message we "
                     "don't know how to handle. Error");
        }
    }
}

bool UserExperienceManagerNormal::HandleMessage(const MessagePtr& message) {
    // A null message is given the end marker as its kind, which lands in the default branch and is
    // reported as unhandled.
    const MessageTypes kind =
        message ? message->GetMessageType() : MessageTypes::MAX_NUMBER_OF_MESSAGE_TYPES;
    switch (kind) {
    case MessageTypes::CREATE_NEW_BOARD: {
        const auto* board = Payload<BoardMessageCreateNewBoard>(message);
        if (board == nullptr) {
            return false;
        }
        // This shared_ptr points at the layout inside the message but shares ownership of the
        // whole message. The layout therefore outlives the message list without being copied.
        SetNewBoard(board->mBoardWidth, board->mBoardHeight,
                    std::shared_ptr<const BoardDataArray>(message, &board->mTypeLayoutArray));
        RequestStep(REFRESH_BOARD);
        return true;
    }
    case MessageTypes::SWAP_RESPONSE: {
        const auto* response = Payload<BoardMessageSwapResponse>(message);
        if (response == nullptr) {
            return false;
        }
        // An invalid swap has no packets, so there is no layout to read.
        const BoardMessageSwapResponsePacket* first =
            response->mBoardUpdatePackets.empty() ? nullptr : &response->mBoardUpdatePackets[0];
        // Returning true marks the message as handled, so a refused swap leaves the board as it is
        // and does not trigger the unknown-message error.
        if (first == nullptr || first->mNewBoardMessage == nullptr) {
            mLog.Log("UserExperience: swap response without a board");
            return true;
        }
        // Ownership is shared with the inner board message, not with the response, so keeping the
        // layout does not keep the whole response and its packets alive.
        const std::shared_ptr<const BoardMessageCreateNewBoard>& board = first->mNewBoardMessage;
        SetNewBoard(board->mBoardWidth, board->mBoardHeight,
                    std::shared_ptr<const BoardDataArray>(board, &board->mTypeLayoutArray));
        RequestStep(REFRESH_BOARD);
        return true;
    }
    case MessageTypes::POSSIBLE_MOVES: {
        const auto* moves = Payload<BoardMessagePossibleMoves>(message);
        if (moves == nullptr) {
            return false;
        }
        mPossibleMatches = true;
        // The highlights go up right here. The step requested next only clears the waiting flags
        // in the following update.
        mInputHandler->UpdateBoardBasedOnTouchDown(moves->mPossibleDirections);
        RequestStep(POSSIBLE_MOVES_RECEIVED);
        return true;
    }
    case MessageTypes::REQUEST_NPC_UPDATE:
        mLog.Log("UserExperience: preparing for NPC Update");
        mNPCWaitingForUpdate = true;
        RequestStep(NPC_UPDATE);
        return true;
    case MessageTypes::NPC_FINISHED_UPDATING:
        mNPCFinishedUpdating = true;
        return true;
    case MessageTypes::TOUCH_DOWN: {
        const auto* down = Payload<InputMessageTouchDown>(message);
        if (down == nullptr) {
            return false;
        }
        mLog.Log("Entered Touch Down message");
        // A second press during a recorded touch is ignored, so the start point of the running
        // swipe cannot move. ResetInput() makes room for the next press.
        if (!mInputHandler->mHasTouchOccurred) {
            mLog.Log("Touch has not yet occurred");
            mInputHandler->SetTouchDown(ToVector(down->mPosition));
            RequestStep(TOUCH_BEGAN);
        }
        return true;
    }
    case MessageTypes::TOUCH_HELD: {
        const auto* held = Payload<InputMessageTouchHeld>(message);
        if (held == nullptr) {
            return false;
        }
        // A hold without a recorded press counts as handled but changes nothing; the release below
        // follows the same rule.
        if (mInputHandler->mHasTouchOccurred) {
            // HandleTouch() takes no position, so the new location has to be stored before the
            // call.
            mInputHandler->mCurrentTouchLocation = ToVector(held->mPosition);
            mInputHandler->HandleTouch();
            RequestStep(TOUCH_DRAGGING);
        }
        return true;
    }
    case MessageTypes::TOUCH_UP: {
        const auto* up = Payload<InputMessageTouchUp>(message);
        if (up == nullptr) {
            return false;
        }
        if (mInputHandler->mHasTouchOccurred) {
            mInputHandler->SetTouchUp(ToVector(up->mPosition));
            RequestStep(TOUCH_RELEASED);
        }
        return true;
    }
    default:
        return false;
    }
}

// Performs the pending step once and returns the messages it produced, which only the NPC and
// release steps do.
MessageList UserExperienceManagerNormal::OnUpdate() {
    MessageList messages;
    switch (test_value) {
    case REFRESH_BOARD:
        if (mBoardTypeArray) {
            UpdateBoardTypes(*mBoardTypeArray);
        }
        break;
    case NPC_UPDATE:
        // Returns past FinishStep() on purpose: this step must stay pending from update to update
        // until RunNpcUpdate() sets it back to idle itself.
        return RunNpcUpdate();
    case TOUCH_DRAGGING:
        LogDrag();
        break;
    case TOUCH_RELEASED:
        messages = ReleaseSwipe();
        break;
    case POSSIBLE_MOVES_RECEIVED:
        mPossibleMatches = false;
        mLog.Log("We received a list of match options! YAY!");
        mIsWaitingForBoardResponse = false;
        break;
    default:
        // Idle, or a touch that began: nothing to do this frame.
        break;
    }
    if (test_value != IDLE) {
        FinishStep();
    }
    return messages;
}

// Called on each update while NPC_UPDATE is pending. The first call sends one acknowledgement and
// raises mUpdatingNPC, which makes RequestStep() drop other steps; later calls send nothing until
// mNPCFinishedUpdating is seen. If that flag is already up on the first call, the acknowledgement
// and the finish happen together.
MessageList UserExperienceManagerNormal::RunNpcUpdate() {
    MessageList messages;
    if (!mUpdatingNPC) {
        mLog.Log("NPC Is Updating...");
        mUpdatingNPC = true;
        messages.push_back(std::make_shared<UserExperienceMessageAcknowledgeNPCUpdate>());
    }
    if (mNPCFinishedUpdating) {
        mLog.Log("NPC Has Finished Updating...");
        // Both flags go down together, so the next NPC request starts with a fresh acknowledgement
        // and is not taken as finished at once.
        mUpdatingNPC = false;
        mNPCFinishedUpdating = false;
        test_value = IDLE;
    }
    return messages;
}

// Reports what a release would do at this moment, without changing the touch or sending anything.
// The target is the selected cell's neighbour in the drag direction: from (2, 3), a drag mostly to
// the right looks at (3, 3).
void UserExperienceManagerNormal::LogDrag() {
    const engine::Vector2 direction = GetBoardSwipeCardinalDirectionFromInputLocations(
        mInputHandler->mTouchPositionDown, mInputHandler->mCurrentTouchLocation);
    const int32_t x = mInputHandler->mGridObjectIndex[0] + static_cast<int32_t>(direction.x);
    const int32_t y = mInputHandler->mGridObjectIndex[1] + static_cast<int32_t>(direction.y);
    if (!InsideBoard(x, y) || mApprovedMatchLocations.empty()) {
        return;
    }
    if (mApprovedMatchLocations.contains({x, y})) {
        mLog.Log("If the user releases their touch now, a good swipe will occur.");
    } else {
        mLog.Log("So far this is an invalid touch. If the user releases the touch, EXPLOSIONS "
                 "ENSUE!");
    }
}

MessageList UserExperienceManagerNormal::ReleaseSwipe() {
    MessageList messages;
    const CellIndex selected = mInputHandler->mGridObjectIndex;
    // A release with no drag before it reads towards where the finger was lifted: read towards
    // the no-position marker, a tap would become a swap with the cell below.
    engine::Vector3 end = mInputHandler->mCurrentTouchLocation;
    if (end == UserExperienceInputHandler::NO_POSITION) {
        end = mInputHandler->mTouchPositionUp;
    }
    // With neither a drag location nor a release point known, the direction is zero and the
    // neighbour test below rejects the swap.
    const engine::Vector2 direction = end == UserExperienceInputHandler::NO_POSITION
                                          ? engine::Vector2{0, 0}
                                          : GetBoardSwipeCardinalDirectionFromInputLocations(
                                                mInputHandler->mTouchPositionDown, end);
    // Example: cell (2, 3) pressed at (100, 100) and released at (40, 110) gives a difference of
    // (-60, 10). If that is long enough, the direction is (-1, 0) and the swap is from (2, 3) to
    // (1, 3).
    const int32_t x = selected[0] + static_cast<int32_t>(direction.x);
    const int32_t y = selected[1] + static_cast<int32_t>(direction.y);
    // The selected cell must be on the board as well: (columns, rows) means nothing was
    // selected, and a swap from there would name a cell that does not exist.
    if ((x != selected[0] || y != selected[1]) && InsideBoard(x, y) &&
        InsideBoard(selected[0], selected[1])) {
        mLog.Log("The user entered a valid swipe and all is write in the world of literature.");
        messages.push_back(std::make_shared<UserExperienceMessageSwapTiles>(
            static_cast<float>(selected[0]), static_cast<float>(selected[1]), static_cast<float>(x),
            static_cast<float>(y)));
    }
    mLog.Log("Resetting Input");
    // Runs whether or not a swap was sent, so highlights never outlast the touch and the next
    // press is accepted.
    mInputHandler->ResetInput();
    return messages;
}

// Only the longer axis counts, and a tie goes to the vertical one: (30, -40) gives (0, -1) and
// (30, 30) gives (0, 1). The length must exceed the minimum strictly, so even with a minimum of 0
// a touch that did not move gives (0, 0).
engine::Vector2
UserExperienceManagerNormal::GetBoardSwipeCardinalDirectionFromInputLocations(engine::Vector3 start,
                                                                              engine::Vector3 end) {
    const engine::Vector2 d{end.x - start.x, end.y - start.y};
    const float magnitude = std::sqrt(d.x * d.x + d.y * d.y);
    // Checked here so that the text is not built on each drag update while logging is off.
    if (Logger::sLoggingEnabled && mLog.mIsEnabled) {
        mLog.Log("Magnitude: " + std::to_string(magnitude));
    }
    if (magnitude > mInputHandler->MINIMUM_SWIPE_MAGNITUDE) {
        if (std::fabs(d.x) > std::fabs(d.y)) {
            return {Sign(d.x), 0};
        }
        return {0, Sign(d.y)};
    }
    if (Logger::sLoggingEnabled && mLog.mIsEnabled) {
        mLog.Log("Swipe did not have enough magnitude. Like your face." +
                 std::to_string(mInputHandler->mHighlightedPieces.size()));
    }
    return {0, 0};
}

void UserExperienceManagerNormal::SetNewBoard(uint32_t width, uint32_t height,
                                              std::shared_ptr<const BoardDataArray> data) {
    mHasReceivedNewBoardFromBoardManager = true;
    // Must be tested before the new layout is stored: the stored pointer is what tells a first
    // board from a replacement during play.
    if (mBoardTypeArray) {
        mIsUpdatingBoardMidLevel = true;
    } else {
        mIsInitializingBoard = true;
    }
    mBoardTypeArray = std::move(data);
    // The size has to be in place before UpdateBoardTypes(), which takes its loop bounds from
    // these members and not from the layout. The layout itself must not be null, as it is
    // dereferenced below.
    mBoardWidth = width;
    mBoardHeight = height;
    UpdateBoardTypes(*mBoardTypeArray);
}

// Works in two passes: cells first, recording the ids they hold, then the spare pieces, which take
// the ids left over. Before any layout has come by message the size is 0 by 0, so no cell is
// written and the spares receive ids from 0 upwards.
void UserExperienceManagerNormal::UpdateBoardTypes(const BoardDataArray& board_types) {
    OrbitUI::OrbitGrid* grid = mViews.board ? mViews.board->grid : nullptr;
    if (grid == nullptr) {
        mLog.Log("UserExperience: no board view to apply the layout to");
        // Raised even without a grid, because the start-up waits for this flag and would otherwise
        // never go on.
        IsBoardReady = true;
        return;
    }
    std::vector<OrbitUI::Piece*>& table = grid->piecesJumpTable;
    const auto tableLength = static_cast<int64_t>(table.size());
    std::vector<int32_t>& used = mUsedObjectIds;
    used.clear();

    for (uint32_t i = 0; i < mBoardHeight; ++i) {
        for (uint32_t j = 0; j < mBoardWidth; ++j) {
            const auto row = static_cast<int32_t>(i);
            const auto column = static_cast<int32_t>(j);
            // Each row's length is checked separately, so a grid smaller than the layout, or one
            // with uneven rows, is skipped cell by cell instead of being read out of bounds.
            OrbitUI::Piece* piece = (i < grid->pieces.size() && j < grid->pieces[i].size())
                                        ? grid->pieces[i][j]
                                        : nullptr;
            if (piece == nullptr) {
                Logger::Log("no piece at [" + std::to_string(i) + ", " + std::to_string(j) + "]",
                            "UserExperienceManagerNormal");
                continue;
            }
            const BoardData* record = board_types.Get(row, column);
            if (record == nullptr) {
                Logger::Log("no board record at [" + std::to_string(i) + ", " + std::to_string(j) +
                                "]",
                            "UserExperienceManagerNormal");
            } else {
                piece->SetType(static_cast<int>(record->type), false);
                // Stored as the piece keeps it: an empty cell's all-ones id reads as -1.
                const auto objectId = static_cast<int32_t>(record->objectId);
                piece->objectID = objectId;
                used.push_back(objectId);
                // The table is never resized here, so an id must fit its current length. An empty
                // cell's -1 fails this test and is logged, while its piece still keeps the id.
                if (objectId >= 0 && objectId < tableLength) {
                    table[static_cast<size_t>(objectId)] = piece;
                } else {
                    Logger::Log("object id " + std::to_string(objectId) + " at [" +
                                    std::to_string(i) + ", " + std::to_string(j) +
                                    "] is outside the table of " + std::to_string(tableLength),
                                "UserExperienceManagerNormal");
                }
            }
            // Set even when the layout has no record for the cell. The order is the reverse of the
            // lookup: the piece at pieces[2][5] gets index (5, 2).
            piece->index = CellIndex{column, row};
        }
    }

    // Every id no cell holds goes to a spare piece, lowest first, as far as both last.
    std::sort(used.begin(), used.end());
    auto& spares = grid->piecesOffGrid;
    size_t k = 0;
    int64_t n = 0;
    // Hands out the ids from n up to, but not including, the limit. With a table of 8 and used ids
    // -1, 0, 2, 3, 6, the gaps are 1, then 4 and 5, then 7, so the first four spares get 1, 4, 5
    // and 7. An empty spare slot uses up its id too and leaves that table entry as it was.
    auto give = [&](int64_t below) {
        while (k < spares.size() && n < below && n < tableLength) {
            if (spares[k]) {
                spares[k]->objectID = static_cast<int>(n);
                table[static_cast<size_t>(n)] = spares[k].get();
            }
            ++k;
            ++n;
        }
    };
    for (int32_t u : used) {
        give(u);
        n = static_cast<int64_t>(u) + 1;
    }
    // Covers the ids above the highest one used, or the whole table when no cell holds an id.
    give(tableLength);
    IsBoardReady = true;
}
