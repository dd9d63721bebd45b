#include "BoardViewFixture.h"

#include "board/BoardManager.h"
#include "board/BoardMessages.h"
#include "control/NPCManager.h"
#include "control/RefereeManager.h"
#include "core/GameManager.h"
#include "core/InputMessages.h"
#include "core/UserExperienceMessages.h"
#include "input/ControlManagers.h"
#include "input/InputManager.h"
#include "input/UserExperienceManager.h"
#include "input/UserExperienceManagerNormal.h"
#include "stage/GameUI.h"
#include "stage/OrbitRefs.h"
#include "ui/OrbitButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using engine::Vector3;

namespace {

/// Directions of the possible-move lists: LEFT, RIGHT, UP, DOWN.
constexpr CellIndex STEP[4] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};

TouchPosition Touch(Vector3 p) {
    return {p.x, p.y, p.z};
}

/// The five managers of the game core on a real board view, driven frame by frame.
class ControlRouterTest : public ::testing::Test {
protected:
    void SetUp() override {
        UserExperienceManagerNormal::IsBoardReady = false;
        gm.SetUp();
        InstallControlManagers(gm, [this] { return UserExperienceViews{view.board}; });
        gm.CreateAndRegisterManagers();
    }
    void TearDown() override {
        UserExperienceManagerNormal::IsBoardReady = false;
        GameManager::mIsInitialized = false;
    }

    UserExperienceManager& Ux() {
        return *gm.Get<UserExperienceManager>(ManagerTypes::USER_EXPERIENCE);
    }
    UserExperienceManagerNormal& Normal() { return *Ux().Normal(); }
    BoardManager& Board() { return *gm.Get<BoardManager>(ManagerTypes::BOARD); }
    void Slot(ManagerTypes slot) { gm.UpdateManager(gm.GetManager(slot)); }
    /// Runs frames until the first board has reached the pieces.
    void StartGame() {
        for (int frame = 0; frame < 5 && !UserExperienceManagerNormal::IsBoardReady; ++frame) {
            gm.UpdateManagers();
        }
        ASSERT_TRUE(UserExperienceManagerNormal::IsBoardReady);
    }
    /// A cell and direction whose swap clears something (or nothing, with clears = false), the
    /// neighbour on the board.
    std::optional<std::pair<CellIndex, int>> FindSwap(bool clears) {
        for (int r = 0; r < 7; ++r) {
            for (int c = 0; c < 7; ++c) {
                PossibleDirections options;
                Board().GetPotentialSwapOptions({float(c), float(r)}, options);
                for (int d = 0; d < 4; ++d) {
                    const int x = c + STEP[d][0], y = r + STEP[d][1];
                    if (x >= 0 && x < 7 && y >= 0 && y < 7 && options[d].empty() != clears) {
                        return std::make_pair(CellIndex{c, r}, d);
                    }
                }
            }
        }
        return std::nullopt;
    }
    /// Every piece shows its cell of the board model's last snapshot.
    void ExpectPiecesShowTheModel() {
        const BoardDataArray& model = *Board().State().mTypeLayoutArray;
        for (int r = 0; r < 7; ++r) {
            for (int c = 0; c < 7; ++c) {
                const OrbitUI::Piece* piece = view.At(c, r);
                EXPECT_EQ(piece->imageType, static_cast<int>(model.At(r, c).type));
                EXPECT_EQ(piece->objectID, static_cast<int>(model.At(r, c).objectId));
                EXPECT_EQ(view.grid->piecesJumpTable[model.At(r, c).objectId], piece);
            }
        }
    }
    /// Delivers messages as if the input manager had sent them this frame, then runs the frame.
    void FrameWithTouches(MessageList touches) {
        gm.mMessageList = std::move(touches);
        gm.UpdateManagers();
    }

    BoardViewFixture view;
    GameManager gm;
};

} // namespace

TEST_F(ControlRouterTest, FiveManagersAndTheFirstBoardReachesThePieces) {
    EXPECT_NE(gm.Get<InputManager>(ManagerTypes::INPUT), nullptr);
    EXPECT_NE(gm.Get<NPCManager>(ManagerTypes::NPC), nullptr);
    EXPECT_NE(gm.Get<RefereeManager>(ManagerTypes::REFEREE), nullptr);
    const auto& router = *gm.mRegisteredManagersForMessages;
    auto receivers = [&](MessageTypes kind) { return router[ToIndex(kind)]; };
    Manager* ux = &Ux();
    EXPECT_EQ(receivers(MessageTypes::CREATE_NEW_BOARD), std::vector<Manager*>{ux});
    EXPECT_EQ(receivers(MessageTypes::POSSIBLE_MOVES), std::vector<Manager*>{ux});
    EXPECT_EQ(receivers(MessageTypes::TOUCH_UP), std::vector<Manager*>{ux});
    EXPECT_EQ(receivers(MessageTypes::GRID_LOCATION_SELECTED), std::vector<Manager*>{&Board()});
    EXPECT_EQ(receivers(MessageTypes::SWAP_TILES),
              (std::vector<Manager*>{gm.GetManager(ManagerTypes::NPC), &Board()}));
    EXPECT_EQ(receivers(MessageTypes::TURN_OFF_INPUT),
              std::vector<Manager*>{gm.GetManager(ManagerTypes::INPUT)});

    // The board state's enter step, then its first update step sends the board.
    gm.UpdateManagers();
    EXPECT_FALSE(UserExperienceManagerNormal::IsBoardReady);
    Slot(ManagerTypes::INPUT);
    Slot(ManagerTypes::NPC);
    Slot(ManagerTypes::BOARD);
    // handled while the board's output was routed, before the manager's own update
    EXPECT_TRUE(UserExperienceManagerNormal::IsBoardReady);
    EXPECT_EQ(Normal().test_value, UserExperienceManagerNormal::REFRESH_BOARD);
    EXPECT_TRUE(Normal().mIsInitializingBoard);
    ExpectPiecesShowTheModel();
    Slot(ManagerTypes::USER_EXPERIENCE);
    EXPECT_EQ(Normal().test_value, UserExperienceManagerNormal::IDLE);
    Slot(ManagerTypes::REFEREE);
    ExpectPiecesShowTheModel();
    EXPECT_EQ(Normal().mBoardTypeArray.get(), Board().State().mTypeLayoutArray);
}

TEST_F(ControlRouterTest, ASelectionIsAnsweredNextFrameAndHighlightedBeforeTheUxUpdate) {
    StartGame();
    const auto swap = FindSwap(true);
    ASSERT_TRUE(swap);
    const CellIndex cell = swap->first;
    PossibleDirections expected;
    Board().GetPotentialSwapOptions({float(cell[0]), float(cell[1])}, expected);

    // Sent late in a frame (as the user-experience manager would): the board only records it.
    for (ManagerTypes slot : {ManagerTypes::INPUT, ManagerTypes::NPC, ManagerTypes::BOARD,
                              ManagerTypes::USER_EXPERIENCE}) {
        Slot(slot);
    }
    gm.mMessageList.push_back(std::make_shared<UserExperienceMessageGridLocationSelected>(cell));
    Slot(ManagerTypes::REFEREE);
    EXPECT_TRUE(Normal().mInputHandler->mHighlightedPieces.empty());

    Slot(ManagerTypes::INPUT);
    Slot(ManagerTypes::NPC);
    Slot(ManagerTypes::BOARD);
    EXPECT_TRUE(Normal().mPossibleMatches);
    EXPECT_EQ(Normal().test_value, UserExperienceManagerNormal::POSSIBLE_MOVES_RECEIVED);
    std::vector<const OrbitUI::Piece*> want;
    for (const auto& ids : expected) {
        for (int32_t id : ids) {
            want.push_back(view.grid->piecesJumpTable[id]);
        }
    }
    const auto& shown = Normal().mInputHandler->mHighlightedPieces;
    ASSERT_EQ(shown.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(shown[i], want[i]);
        EXPECT_TRUE(BoardViewFixture::Highlighted(shown[i]));
    }
    Slot(ManagerTypes::USER_EXPERIENCE);
    EXPECT_FALSE(Normal().mPossibleMatches);
    EXPECT_EQ(Normal().test_value, UserExperienceManagerNormal::IDLE);
    Slot(ManagerTypes::REFEREE);

    Ux().ResetInputStates();
    EXPECT_TRUE(Normal().mInputHandler->mHighlightedPieces.empty());
    for (const OrbitUI::Piece* piece : want) {
        EXPECT_FALSE(BoardViewFixture::Highlighted(piece));
    }
}

// The message-driven touch road, which nothing in the game sends yet: down on a piece, a drag
// one cell over, up; the board answers the swap with the turn's packets.
TEST_F(ControlRouterTest, SwipesByTouchMessagesSwapThroughTheBoardAndRetypeThePieces) {
    StartGame();
    const BoardDataArray before = *Board().State().mTypeLayoutArray;
    const auto valid = FindSwap(true);
    const auto invalid = FindSwap(false);
    ASSERT_TRUE(valid && invalid);

    auto swipe = [&](CellIndex cell, int direction) {
        const Vector3 down = view.CellCentre(cell[0], cell[1]);
        const Vector3 over = down + Vector3{STEP[direction][0] * BoardViewFixture::CELL,
                                            STEP[direction][1] * BoardViewFixture::CELL, 0};
        FrameWithTouches({std::make_shared<InputMessageTouchDown>(Touch(down))});
        EXPECT_EQ(Normal().mInputHandler->mGridObjectIndex, cell);
        // held and released in one frame: the release step sends the swap in the manager's update
        FrameWithTouches({std::make_shared<InputMessageTouchHeld>(Touch(over)),
                          std::make_shared<InputMessageTouchUp>(Touch(over))});
        EXPECT_EQ(Board().State().mSwapTilesMessageReceived, true);
        EXPECT_EQ(Normal().mInputHandler->mGridObjectIndex, (CellIndex{7, 7}));
        gm.UpdateManagers(); // the board answers
    };

    // A swap that clears nothing answers with no packets: the pieces stay as they were.
    swipe(invalid->first, invalid->second);
    EXPECT_FALSE(Board().State().mSwapTilesMessageReceived);
    EXPECT_FALSE(Normal().mIsUpdatingBoardMidLevel);
    EXPECT_EQ(*Board().State().mTypeLayoutArray, before);
    ExpectPiecesShowTheModel();

    swipe(valid->first, valid->second);
    EXPECT_FALSE(Board().State().mSwapTilesMessageReceived);
    EXPECT_TRUE(Normal().mIsUpdatingBoardMidLevel);
    EXPECT_NE(*Board().State().mTypeLayoutArray, before);
    ExpectPiecesShowTheModel();
    EXPECT_EQ(Normal().test_value, UserExperienceManagerNormal::IDLE);
}

TEST(ControlManagersTest, TheStartUpInstallTakesTheUiRootAsItStandsWhenTheCoreStarts) {
    BoardViewFixture view;
    GameUI* ui = view.scene.CreateObject("_UI")->AddComponent<GameUI>();
    GameUI* const previous = OrbitRefs::ui;
    GameManager gm;
    InstallControlManagers(gm);
    // wired after the install, as the UI build does, before the core starts
    OrbitRefs::ui = ui;
    ui->board = view.board;
    ui->buttonShowSettings = view.canvas->GetObject().AddComponent<OrbitUI::OrbitButton>();
    const UserExperienceViews views = UserExperienceViewsOf(*ui);
    EXPECT_EQ(views.board, view.board);
    EXPECT_EQ(views.settingsButton, ui->buttonShowSettings);
    EXPECT_EQ(views.miniGameButton, nullptr);

    gm.CreateAndRegisterManagers();
    ASSERT_NE(gm.Get<InputManager>(ManagerTypes::INPUT), nullptr);
    UserExperienceManager* ux = gm.Get<UserExperienceManager>(ManagerTypes::USER_EXPERIENCE);
    ASSERT_NE(ux, nullptr);
    // its handler measured the board, and layouts reach the board's pieces
    EXPECT_EQ(view.board->geometry.mMinPoint, (engine::Vector2{190, 400}));
    BoardDataArray layout = BoardDataArray::Complete(7, 7);
    layout.Set(4, 2, BoardData(5, 30, 61));
    ux->Normal()->SetNewBoard(7, 7, std::make_shared<const BoardDataArray>(layout));
    EXPECT_EQ(view.At(2, 4)->objectID, 61);
    EXPECT_EQ(view.At(2, 4)->imageType, 5);
    OrbitRefs::ui = previous;
    UserExperienceManagerNormal::IsBoardReady = false;
    GameManager::mIsInitialized = false;
}
