/*
 * Checks how touches on a real board view become highlights, selected cells and swap messages. The
 * first group drives the input handler directly: a touch goes down, may be dragged, and goes up,
 * and the result is read from the handler's fields and from the debug log. The second group sends
 * the same gestures as messages to the normal user-experience state, which owns a handler of its
 * own, and reads what its next update returns. Both groups place their touches on the same scene
 * of board, buttons and tray. A release only counts after a touch down, and a reset clears the
 * touch, the selected cell and the highlights.
 */
#include "BoardViewFixture.h"

#include "core/InputMessages.h"
#include "core/NPCMessages.h"
#include "core/UserExperienceMessages.h"
#include "engine/DebugLog.h"
#include "input/UserExperienceInputHandler.h"
#include "input/UserExperienceManagerNormal.h"
#include "ui/OrbitButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

using engine::DebugLog;
using engine::Vector2;
using engine::Vector3;
using OrbitUI::Piece;

namespace {

// Shared start of the expected lines that name HandleTouch; expected texts without it are matched
// as they stand.
const std::string TEXT = "UserExperienceInputHandler HandleTouch: ";

/// The board view with the settings and mini-game buttons at the top left and a booster tray
/// under the board, all on the overlay canvas.
struct TouchScene : BoardViewFixture {
    TouchScene() {
        settings = Element<OrbitUI::OrbitButton>("settings", {100, 1800});
        miniGame = Element<OrbitUI::OrbitButton>("miniGame", {250, 1800});
        tray = Element<OrbitUI::OrbitUIElement>("tray", {540, 250});
        board->Build();
    }
    template <class T> T* Element(const std::string& name, Vector3 centre) {
        engine::SceneObject* o = scene.CreateRectObject(name, &canvas->GetObject());
        // Size and centred pivot make each element a box reaching 50 units to every side. The
        // settings button at (100, 1800) covers x 50 to 150, so a drag of 20 to the right or a
        // release 40 to the left is still on it, while the mini-game button starts at x 200.
        o->GetRectTransform()->SetSizeDelta({100, 100});
        o->GetRectTransform()->SetPivot({0.5f, 0.5f});
        o->GetTransform().SetPosition(centre);
        return o->AddComponent<T>();
    }
    UserExperienceViews Views() const { return {board, settings, miniGame, tray}; }

    OrbitUI::OrbitButton* settings = nullptr;
    OrbitUI::OrbitButton* miniGame = nullptr;
    OrbitUI::OrbitUIElement* tray = nullptr;
};

class UserExperienceInputHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The global switch and the handler's own are both turned on, because the tests take the
        // log lines as evidence of the path a touch took.
        Logger::sLoggingEnabled = true;
        handler.mLog.mIsEnabled = true;
        // what the user-experience manager gives its handler
        handler.mSceneRect = engine::Rect{1, 1335, 1438, 1225};
        DebugLog::ClearRing();
    }
    PossibleDirections Ids(std::vector<int32_t> left, std::vector<int32_t> right = {},
                           std::vector<int32_t> up = {}, std::vector<int32_t> down = {}) {
        // The order is left, right, up, down, and highlights are expected in that same order. The
        // defaults let a test name only the leading lists it needs.
        return {std::move(left), std::move(right), std::move(up), std::move(down)};
    }
    /// Puts object id = column + 7 × row on every piece.
    void NumberPieces() {
        // The piece's id and its entry in the jump table are set together, so that looking up an
        // id leads to the piece that carries it. Id 10 is column 3 of row 1, and id 48 is column 6
        // of row 6.
        for (int r = 0; r < 7; ++r) {
            for (int c = 0; c < 7; ++c) {
                view.At(c, r)->objectID = c + 7 * r;
                view.grid->piecesJumpTable[c + 7 * r] = view.At(c, r);
            }
        }
    }

    // Must stay declared before the handler, whose initialiser takes the view's pointers; members
    // are built in declaration order and destroyed in reverse.
    TouchScene view;
    UserExperienceInputHandler handler{false, view.Views()};
};

} // namespace

TEST_F(UserExperienceInputHandlerTest, HighlightsAddUpUntilAResetHidesThemAll) {
    EXPECT_FALSE(handler.mIsAcceptingInput);
    EXPECT_FLOAT_EQ(handler.MINIMUM_SWIPE_MAGNITUDE, 10.8f);
    handler.ResetInput();
    // The second reset finds nothing to clear and must leave the same state as the first.
    handler.ResetInput();
    EXPECT_TRUE(handler.mHighlightedPieces.empty());
    // Cells run from 0 to 6 on both axes, so {7, 7} lies just past the board and stands for no
    // selected cell.
    EXPECT_EQ(handler.mGridObjectIndex, (CellIndex{7, 7}));
    EXPECT_EQ(handler.mTouchPositionDown, UserExperienceInputHandler::NO_POSITION);

    NumberPieces();
    handler.UpdateBoardBasedOnTouchDown({});
    handler.UpdateBoardBasedOnTouchDown(Ids({}, {}, {}, {}));
    EXPECT_TRUE(handler.mHighlightedPieces.empty());
    EXPECT_TRUE(DebugLog::Contains("Highlighted: 0"));

    // ids nobody holds are skipped; a piece listed twice is listed twice
    handler.UpdateBoardBasedOnTouchDown(Ids({3, 10}, {}, {17, 3}, {-1, 500}));
    // Left gives 3 and 10, up gives 17 and 3 again, and -1 and 500 drop out, which leaves four
    // entries for three different pieces.
    const std::vector<Piece*> first = {view.At(3, 0), view.At(3, 1), view.At(3, 2), view.At(3, 0)};
    EXPECT_EQ(handler.mHighlightedPieces, first);
    EXPECT_TRUE(DebugLog::Contains("Highlighted: 4"));
    handler.UpdateBoardBasedOnTouchDown(Ids({}, {48}));
    // The new piece joins the four already listed, since an update does not clear earlier
    // highlights.
    EXPECT_EQ(handler.mHighlightedPieces.size(), 5u);
    for (int r = 0; r < 7; ++r) {
        for (int c = 0; c < 7; ++c) {
            // Ids 3, 10 and 17 are column 3 in rows 0 to 2, and id 48 is the far corner.
            const bool lit = (c == 3 && r <= 2) || (c == 6 && r == 6);
            EXPECT_EQ(BoardViewFixture::Highlighted(view.At(c, r)), lit) << c << "," << r;
        }
    }
    handler.ResetInput();
    EXPECT_TRUE(handler.mHighlightedPieces.empty());
    // Walks the whole board and not just the list, which is empty by now and could not reveal a
    // piece left lit.
    for (Piece* piece : view.board->pieces) {
        EXPECT_FALSE(BoardViewFixture::Highlighted(piece));
    }
}

TEST_F(UserExperienceInputHandlerTest, TouchesAreClassifiedByWhereTheyStartAndEnd) {
    const Vector3 settings{100, 1800, 0}, miniGame{250, 1800, 0}, tray{540, 250, 0};
    const Vector3 cell32 = view.CellCentre(3, 2), cell56 = view.CellCentre(5, 6);
    const Vector3 scene1{600, 1500, 0}, scene2{1200, 2000, 0}, nowhere{1000, 100, 0};
    // The x is the board's own minimum, so this release tests the limit itself and not a point
    // well inside or outside.
    const Vector3 boardEdge{view.board->geometry.mMinPoint.x, 700, 0};
    struct Case {
        Vector3 down;
        // When empty, the test makes no HandleTouch call of its own between down and up, so any
        // HandleTouch line expected for that case has to come from the down or the up.
        std::optional<Vector3> drag;
        Vector3 up;
        std::vector<std::string> logged;
    };
    const Case cases[] = {
        {settings,
         settings + Vector3{20, 0, 0},
         settings + Vector3{-40, 40, 0},
         {"(mCurrentlyTouchedUI is OrbitUI.OrbitButton)",
          TEXT + "input started on a button: ", TEXT + "We are still touchign the same UI Object: ",
          TEXT + "input intersected with the same button as before: "}},
        // a button pressed and slid off is no longer the same button
        {miniGame,
         std::nullopt,
         scene1,
         {TEXT + "input started on a button: ", TEXT + "input intersected with the scene: "}},
        // the tray is no button (its boosters are recognised by the tray itself)
        {tray,
         cell32,
         cell32,
         {"Could not figure out what was touched. Error", TEXT + "input started on a button: ",
          TEXT + "We have touched a draggable object, so a booster: ",
          TEXT + "input started with a dragable, and was dropped usefully: "}},
        {cell32,
         cell56,
         cell56,
         {"Do touch down 2",
          TEXT + "input started on the board: ", TEXT + "input started and ended on the board: "}},
        {scene1,
         std::nullopt,
         scene2,
         {"Do touch down 3", TEXT + "input did nothing useful. Ignoring: ",
          TEXT + "input intersected with the scene: "}},
        {nowhere,
         std::nullopt,
         boardEdge,
         {TEXT + "input did nothing useful. Ignoring: ", "Do touch up"}},
    };
    for (const Case& c : cases) {
        // Reset and cleared log keep the cases apart: a text found below was logged by this case
        // and not by an earlier one.
        handler.ResetInput();
        DebugLog::ClearRing();
        handler.SetTouchDown(c.down);
        EXPECT_TRUE(handler.mHasTouchOccurred);
        if (c.drag) {
            // Stands in for the held touch: the position is written first because HandleTouch
            // takes no argument and works on the current one.
            handler.mCurrentTouchLocation = *c.drag;
            handler.HandleTouch();
        }
        handler.SetTouchUp(c.up);
        EXPECT_FALSE(handler.mHasTouchOccurred);
        EXPECT_EQ(handler.mCurrentlyTouchedUI, nullptr);
        // Only presence is checked. The order of the lines, and further lines not listed, do not
        // fail a case.
        for (const std::string& text : c.logged) {
            EXPECT_TRUE(DebugLog::Contains(text))
                << text << " for touch at " << c.down.x << ", " << c.down.y;
        }
    }
    // only the board-to-board case leaves a selected cell and a board release
    handler.ResetInput();
    handler.SetTouchDown(cell32);
    EXPECT_EQ(handler.mGridObjectIndex, (CellIndex{3, 2}));
    EXPECT_TRUE(handler.mIndicesSelection);
    handler.SetTouchUp(cell56);
    EXPECT_TRUE(handler.mHasBoardTouchEnded);
    // a release with no touch in progress is ignored
    DebugLog::ClearRing();
    // The up position must still be the earlier one, which shows that the stray release was
    // dropped before it was stored.
    handler.SetTouchUp(scene1);
    EXPECT_EQ(handler.mTouchPositionUp, cell56);
    EXPECT_FALSE(DebugLog::Contains("Do touch up"));
}

namespace {

/// The normal state on the touch scene, past its enter step.
class UserExperienceNormalTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The first update only takes the state out of its enter step; from then on updates act on
        // messages.
        state.Initialize();
        state.Update();
        ASSERT_TRUE(state.CheckState(States::UPDATE));
    }
    static TouchPosition Touch(Vector3 p) { return {p.x, p.y, p.z}; }
    /// Down on a cell, an optional drag, then up; returns what the next update sends.
    MessageList Swipe(Vector3 down, std::optional<Vector3> held, Vector3 up) {
        // The press is handled and updated on its own and must send nothing. Drag and release then
        // arrive in one batch, so the state has to take in the held position before the release,
        // with no update in between.
        state.HandleMessages({std::make_shared<InputMessageTouchDown>(Touch(down))});
        EXPECT_TRUE(state.Update().empty());
        MessageList rest;
        if (held) {
            rest.push_back(std::make_shared<InputMessageTouchHeld>(Touch(*held)));
        }
        rest.push_back(std::make_shared<InputMessageTouchUp>(Touch(up)));
        state.HandleMessages(rest);
        return state.Update();
    }

    TouchScene view;
    UserExperienceManagerNormal state{view.Views()};
};

} // namespace

TEST_F(UserExperienceNormalTest, SwipeReadingPicksTheLongerAxisAndVerticalOnATie) {
    struct Case {
        Vector2 d;
        Vector2 direction;
    };
    // {-40, 39} is horizontal because 40 beats 39, while {30, 30} ties and turns vertical. {7, 7}
    // is only about 9.9 long and gives no direction, as does {10, 0}; {10.81, 0} is just past the
    // minimum of 10.8 and counts.
    const Case cases[] = {
        {{40, 5}, {1, 0}},  {{-40, 39}, {-1, 0}},  {{3, 60}, {0, 1}},    {{-3, -60}, {0, -1}},
        {{30, 30}, {0, 1}}, {{-30, 30}, {0, 1}},   {{30, -30}, {0, -1}}, {{10, 0}, {0, 0}},
        {{7, 7}, {0, 0}},   {{10.81f, 0}, {1, 0}}, {{0, 0}, {0, 0}},
    };
    const Vector3 start{500, 700, 0};
    for (const Case& c : cases) {
        EXPECT_EQ(state.GetBoardSwipeCardinalDirectionFromInputLocations(
                      start, start + Vector3{c.d.x, c.d.y, 0}),
                  c.direction)
            << c.d.x << ", " << c.d.y;
    }
}

TEST_F(UserExperienceNormalTest, AReleaseSendsTheSwapOnlyForADragOntoANeighbour) {
    const float cell = BoardViewFixture::CELL;
    struct Case {
        CellIndex start;
        std::optional<Vector2> drag;
        Vector2 release;
        std::optional<std::array<SwapPoint, 2>> swap;
    };
    // A drag of {-10, 80} from (3, 2) reads as up and swaps with (3, 3). From (6, 6), {-50, 50} is
    // a tie and so also reads as up, which leaves the board, and nothing is sent although a
    // neighbour exists to the left. Drags of {4, 4} and {2, -1} are too short.
    const Case cases[] = {
        {{3, 2}, Vector2{cell, 0}, {cell, 0}, std::array<SwapPoint, 2>{{{3, 2}, {4, 2}}}},
        {{3, 2}, Vector2{-10, 80}, {-10, 80}, std::array<SwapPoint, 2>{{{3, 2}, {3, 3}}}},
        // the held position decides, not where the finger was lifted
        {{0, 0}, Vector2{0, -60}, {0, 60}, std::nullopt},
        {{6, 6}, Vector2{60, 0}, {60, 0}, std::nullopt},
        {{6, 6}, Vector2{-50, 50}, {-50, 50}, std::nullopt},
        {{3, 2}, Vector2{4, 4}, {4, 4}, std::nullopt},
        // without a drag, the release position is read
        {{3, 2}, std::nullopt, {0, 0}, std::nullopt},
        {{3, 2}, std::nullopt, {2, -1}, std::nullopt},
        {{3, 2}, std::nullopt, {-70, 0}, std::array<SwapPoint, 2>{{{3, 2}, {2, 2}}}},
    };
    for (const Case& c : cases) {
        const Vector3 down = view.CellCentre(c.start[0], c.start[1]);
        std::optional<Vector3> held;
        if (c.drag) {
            held = down + Vector3{c.drag->x, c.drag->y, 0};
        }
        const MessageList sent = Swipe(down, held, down + Vector3{c.release.x, c.release.y, 0});
        // Fatal on purpose: the checks below index the first message and cast it by its type.
        ASSERT_EQ(sent.size(), c.swap ? 1u : 0u) << c.start[0] << "," << c.start[1];
        if (c.swap) {
            ASSERT_EQ(sent[0]->GetMessageType(), MessageTypes::SWAP_TILES);
            EXPECT_EQ(static_cast<const UserExperienceMessageSwapTiles&>(*sent[0]).mSwapLocations,
                      *c.swap);
        }
        // every release resets the touch
        EXPECT_EQ(state.mInputHandler->mGridObjectIndex, (CellIndex{7, 7}));
        EXPECT_FALSE(state.mInputHandler->mHasTouchOccurred);
        EXPECT_EQ(state.test_value, UserExperienceManagerNormal::IDLE);
    }
    // a release that started off the board has no cell to swap from
    EXPECT_TRUE(Swipe({1000, 100, 0}, Vector3{1000 + cell, 100, 0}, {1000 + cell, 100, 0}).empty());
}

TEST_F(UserExperienceNormalTest, AnNpcUpdateHoldsEveryOtherStepUntilItIsFinished) {
    const MessagePtr request = std::make_shared<NPCManagerRequestUpdateMessage>();
    const MessagePtr moves = std::make_shared<BoardMessagePossibleMoves>(PossibleDirections{});
    state.HandleMessages({request});
    EXPECT_TRUE(state.mNPCWaitingForUpdate);
    EXPECT_EQ(state.test_value, UserExperienceManagerNormal::NPC_UPDATE);
    // The request only marks the update as pending; the acknowledgement goes out with the
    // following state update.
    const MessageList ack = state.Update();
    ASSERT_EQ(ack.size(), 1u);
    EXPECT_EQ(ack[0]->GetMessageType(), MessageTypes::ACKNOWLEDGE_NPC_UPDATE);
    for (int frame = 0; frame < 3; ++frame) {
        state.HandleMessages({moves});
        // Moves that arrive in the meantime are noted in the flag but do not change the current
        // step.
        EXPECT_TRUE(state.mPossibleMatches);
        EXPECT_EQ(state.test_value, UserExperienceManagerNormal::NPC_UPDATE);
        EXPECT_TRUE(state.Update().empty()) << "acknowledged once only";
    }
    // Finishing takes one more update, which clears both flags and returns to idle without sending
    // anything. Only after that can possible moves become the current step.
    state.HandleMessages({std::make_shared<Message>(MessageTypes::NPC_FINISHED_UPDATING)});
    EXPECT_TRUE(state.Update().empty());
    EXPECT_FALSE(state.mUpdatingNPC);
    EXPECT_FALSE(state.mNPCFinishedUpdating);
    EXPECT_EQ(state.test_value, UserExperienceManagerNormal::IDLE);
    state.HandleMessages({moves});
    EXPECT_EQ(state.test_value, UserExperienceManagerNormal::POSSIBLE_MOVES_RECEIVED);
    state.Update();
    EXPECT_FALSE(state.mPossibleMatches);
    EXPECT_EQ(state.test_value, UserExperienceManagerNormal::IDLE);

    state.mLog.mIsEnabled = true;
    // Cleared so that the count below is exact: five entries are sent, the null one included, and
    // five lines are expected.
    DebugLog::ClearRing();
    // unknown kinds, and known kinds without their payload, are logged and skipped
    state.HandleMessages({std::make_shared<Message>(MessageTypes::UNUSED), nullptr,
                          std::make_shared<Message>(MessageTypes::CREATE_NEW_BOARD),
                          std::make_shared<Message>(MessageTypes::TOUCH_DOWN),
                          std::make_shared<BoardMessageSwapResponse>(
                              std::vector<BoardMessageSwapResponsePacket>{})});
    EXPECT_EQ(state.test_value, UserExperienceManagerNormal::IDLE);
    EXPECT_EQ(state.mBoardTypeArray, nullptr);
    EXPECT_FALSE(state.mInputHandler->mHasTouchOccurred);
    EXPECT_EQ(DebugLog::Lines().size(), 5u);
    EXPECT_TRUE(DebugLog::Contains("UserExperience: swap response without a board"));
    EXPECT_TRUE(DebugLog::Contains("Error in UserExperienceManagerNormal::HandleMessages. "
                                   "Received a message we don't know how to handle. Error"));
}
