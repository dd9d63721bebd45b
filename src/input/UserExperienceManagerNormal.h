#pragma once

#include "board/BoardData.h"
#include "core/StateObject.h"
#include "engine/Math.h"
#include "input/UserExperienceInputHandler.h"
#include "input/UserExperienceViews.h"

#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

/// The user-experience manager's live state: applies every board layout to the pieces, answers
/// the board manager's messages and runs the touch and NPC exchanges the messages start.
class UserExperienceManagerNormal : public StateObject {
public:
    /// What the next per-frame update does (test_value).
    enum Step : int32_t {
        IDLE = 0,
        REFRESH_BOARD = 1,
        NPC_UPDATE = 2,
        TOUCH_BEGAN = 3,
        TOUCH_DRAGGING = 4,
        TOUCH_RELEASED = 5,
        POSSIBLE_MOVES_RECEIVED = 6
    };

    /// False until the first board-type update has completed; the start-up waits for it.
    static bool IsBoardReady;

    explicit UserExperienceManagerNormal(const UserExperienceViews& views = {});

    std::set<MessageTypes> GetMessagesToListenFor() override;
    void HandleMessages(const MessageList& messages) override;
    MessageList OnUpdate() override;

    /// Writes each cell's type and object id into the piece on it, rebuilds the object-id table
    /// and hands the ids no cell uses to the spare pieces; then raises IsBoardReady. A cell that
    /// cannot be applied is logged and skipped.
    void UpdateBoardTypes(const BoardDataArray& board_types);
    /// A layout that came by message: remembered (shared with the message), with its size, and
    /// applied.
    void SetNewBoard(uint32_t width, uint32_t height, std::shared_ptr<const BoardDataArray> data);

    /// The unit direction of a swipe, (0, 0) when it is too short.
    engine::Vector2 GetBoardSwipeCardinalDirectionFromInputLocations(engine::Vector3 start,
                                                                     engine::Vector3 end);

    std::unique_ptr<UserExperienceInputHandler> mInputHandler;
    /// The last layout that came by message; none until then.
    std::shared_ptr<const BoardDataArray> mBoardTypeArray;
    uint32_t mBoardWidth = 0;
    uint32_t mBoardHeight = 0;
    bool mHasReceivedNewBoardFromBoardManager = false;
    bool mIsInitializingBoard = false;
    bool mIsUpdatingBoardMidLevel = false;
    bool mPossibleMatches = false;
    bool mIsWaitingForBoardResponse = false;
    bool mNPCWaitingForUpdate = false;
    bool mUpdatingNPC = false;
    bool mNPCFinishedUpdating = false;
    /// Cells a release may swap to; nothing fills it yet, so the drag checks stay quiet.
    std::set<std::pair<int32_t, int32_t>> mApprovedMatchLocations;
    int32_t test_value = IDLE;
    bool mDebug = true;

private:
    /// One message; false for a kind it does not handle or a message without its kind's payload.
    bool HandleMessage(const MessagePtr& message);
    /// Takes the step unless an NPC update is under way and not yet finished.
    void RequestStep(int32_t step);
    /// Back to idle after a step, on the same condition.
    void FinishStep();
    MessageList RunNpcUpdate();
    void LogDrag();
    MessageList ReleaseSwipe();

    UserExperienceViews mViews;
    /// Object ids the cells hold, kept between updates so a board update after every move does
    /// not allocate.
    std::vector<int32_t> mUsedObjectIds;
};
