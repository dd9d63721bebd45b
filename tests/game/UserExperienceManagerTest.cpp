#include "BoardViewFixture.h"

#include "core/GameManager.h"
#include "core/InputMessages.h"
#include "core/NPCMessages.h"
#include "core/UserExperienceMessages.h"
#include "engine/DebugLog.h"
#include "input/UserExperienceManager.h"
#include "input/UserExperienceManagerNormal.h"
#include "input/UserExperienceManagerStates.h"
#include "ui/OrbitButton.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>

using engine::DebugLog;
using engine::Vector2;
using engine::Vector3;
using OrbitUI::Piece;

namespace {

/// A complete 7 × 7 layout; the object id of each cell comes from `id(column, row)`.
template <class IdOf> BoardDataArray Layout(IdOf id, int32_t rows = 7, int32_t columns = 7) {
    BoardDataArray layout = BoardDataArray::Complete(rows, columns);
    for (int32_t r = 0; r < rows; ++r) {
        for (int32_t c = 0; c < columns; ++c) {
            layout.Set(r, c,
                       BoardData(static_cast<uint32_t>((r + 2 * c) % 6),
                                 static_cast<uint32_t>(c + 7 * r),
                                 static_cast<uint32_t>(id(c, r))));
        }
    }
    return layout;
}

std::shared_ptr<const BoardDataArray> Shared(BoardDataArray layout) {
    return std::make_shared<const BoardDataArray>(std::move(layout));
}

class UserExperienceManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        UserExperienceManagerNormal::IsBoardReady = false;
        DebugLog::ClearRing();
    }
    void TearDown() override { UserExperienceManagerNormal::IsBoardReady = false; }

    /// Every cell of the grid shows its record of `layout`, and the table finds it by its id.
    void ExpectPiecesShow(const BoardDataArray& layout, int32_t rows = 7, int32_t columns = 7) {
        for (int32_t r = 0; r < rows; ++r) {
            for (int32_t c = 0; c < columns; ++c) {
                const BoardData& record = layout.At(r, c);
                const Piece* piece = view.At(c, r);
                EXPECT_EQ(piece->imageType, static_cast<int>(record.type)) << c << "," << r;
                EXPECT_EQ(piece->objectID, static_cast<int32_t>(record.objectId)) << c << "," << r;
                EXPECT_EQ(piece->index, (CellIndex{c, r}));
                if (record.objectId < view.grid->piecesJumpTable.size()) {
                    EXPECT_EQ(view.grid->piecesJumpTable[record.objectId], piece);
                }
            }
        }
    }

    BoardViewFixture view;
};

} // namespace

TEST_F(UserExperienceManagerTest, ThreeStatesOnlyTheNormalOneListensOrLeavesEnter) {
    UserExperienceManager ux({view.board});
    ASSERT_EQ(ux.mStates.size(), 3u);
    EXPECT_EQ(ux.mType, ManagerTypes::USER_EXPERIENCE);
    EXPECT_EQ(ux.mLog.mModuleName, "Manager");
    ASSERT_NE(ux.Normal(), nullptr);
    EXPECT_NE(dynamic_cast<UserExperienceManagerPaused*>(ux.mStates[1].get()), nullptr);
    EXPECT_NE(dynamic_cast<UserExperienceManagerTouching*>(ux.mStates[2].get()), nullptr);

    GameManager gm;
    ux.RegisterMessages(gm);
    using M = MessageTypes;
    const std::vector<MessageTypes> kinds = {
        M::POSSIBLE_MOVES, M::CREATE_NEW_BOARD, M::SWAP_RESPONSE, M::REQUEST_NPC_UPDATE,
        M::TOUCH_DOWN,     M::TOUCH_HELD,       M::TOUCH_UP};
    EXPECT_EQ(ux.mMessagesToListenFor, kinds);

    for (int frame = 0; frame < 4; ++frame) {
        EXPECT_TRUE(ux.Update().empty());
        EXPECT_TRUE(ux.Normal()->CheckState(States::UPDATE)) << frame;
        for (size_t i = 1; i < 3; ++i) {
            EXPECT_TRUE(ux.mStates[i]->Update().empty());
            EXPECT_TRUE(ux.mStates[i]->CheckState(States::ENTER));
            EXPECT_TRUE(ux.mStates[i]->GetMessagesToListenFor().empty());
        }
    }
}

TEST_F(UserExperienceManagerTest, LayoutGoesOntoThePiecesAndSparesTakeTheFreeIds) {
    UserExperienceManager ux({view.board});
    UserExperienceManagerNormal& normal = *ux.Normal();
    auto& spares = view.grid->piecesOffGrid;
    ASSERT_EQ(spares.size(), 49u);
    ASSERT_EQ(view.grid->piecesJumpTable.size(), 98u);

    // Even ids on the board: the 49 odd ones are free, one per spare, lowest first.
    const BoardDataArray even = Layout([](int c, int r) { return 2 * (c + 7 * r); });
    EXPECT_FALSE(UserExperienceManagerNormal::IsBoardReady);
    normal.SetNewBoard(7, 7, Shared(even));
    EXPECT_TRUE(UserExperienceManagerNormal::IsBoardReady);
    EXPECT_TRUE(normal.mIsInitializingBoard);
    EXPECT_FALSE(normal.mIsUpdatingBoardMidLevel);
    ExpectPiecesShow(even);
    for (size_t k = 0; k < spares.size(); ++k) {
        EXPECT_EQ(spares[k]->objectID, static_cast<int>(2 * k + 1));
        EXPECT_EQ(view.grid->piecesJumpTable[2 * k + 1], spares[k].get());
    }

    // Fewer spares than free ids: the highest free ids keep the pieces they had.
    std::vector<std::unique_ptr<Piece>> setAside(std::make_move_iterator(spares.begin() + 10),
                                                 std::make_move_iterator(spares.end()));
    spares.resize(10);
    const BoardDataArray odd = Layout([](int c, int r) { return 2 * (c + 7 * r) + 1; });
    ux.ReplaceBoard(odd);
    ExpectPiecesShow(odd);
    for (size_t k = 0; k < 10; ++k) {
        EXPECT_EQ(spares[k]->objectID, static_cast<int>(2 * k));
        EXPECT_EQ(view.grid->piecesJumpTable[2 * k], spares[k].get());
    }
    EXPECT_EQ(view.grid->piecesJumpTable[20], view.At(3, 1)); // id 20 in the even layout
    EXPECT_EQ(view.grid->piecesJumpTable[96], view.At(6, 6));

    // More spares than free ids: the extra ones keep their ids.
    for (auto& piece : setAside) {
        spares.push_back(std::move(piece));
    }
    spares.push_back(std::make_unique<Piece>());
    spares.back()->objectID = 555;
    const BoardDataArray low = Layout([](int c, int r) { return c + 7 * r; });
    ux.ReplaceBoard(low);
    ExpectPiecesShow(low);
    for (size_t k = 0; k < 49; ++k) {
        EXPECT_EQ(spares[k]->objectID, static_cast<int>(49 + k));
    }
    EXPECT_EQ(spares[49]->objectID, 555);
    // later layouts do not replace the one that came by message
    EXPECT_EQ(*normal.mBoardTypeArray, even);
}

TEST_F(UserExperienceManagerTest, BadCellsAreLoggedAndSkippedAndTheLayoutIsClippedToItsSize) {
    UserExperienceManager ux({view.board});
    UserExperienceManagerNormal& normal = *ux.Normal();
    const BoardDataArray first = Layout([](int c, int r) { return c + 7 * r; });
    normal.SetNewBoard(7, 7, Shared(first));

    // An empty cell (-1), an id past the table, and a row left out.
    BoardDataArray damaged = Layout([](int c, int r) { return 50 + c + 7 * r; });
    damaged.Set(2, 3, BoardData(4, 17, 0xFFFFFFFFu));
    damaged.Set(5, 1, BoardData(5, 36, 400));
    for (int32_t c = 0; c < 7; ++c) {
        damaged.Reset(6, c);
    }
    UserExperienceManagerNormal::IsBoardReady = false;
    DebugLog::ClearRing();
    ux.ReplaceBoard(damaged);
    EXPECT_TRUE(UserExperienceManagerNormal::IsBoardReady);
    EXPECT_EQ(view.At(3, 2)->objectID, -1);
    EXPECT_EQ(view.At(3, 2)->imageType, 4);
    EXPECT_EQ(view.At(1, 5)->objectID, 400);
    EXPECT_TRUE(DebugLog::Contains("object id -1 at [2, 3] is outside the table of 98"));
    EXPECT_TRUE(DebugLog::Contains("object id 400 at [5, 1] is outside the table of 98"));
    EXPECT_TRUE(DebugLog::Contains("no board record at [6, 0]"));
    for (int32_t c = 0; c < 7; ++c) {
        // the missing row keeps what it showed, and its cells are still indexed
        EXPECT_EQ(view.At(c, 6)->objectID, 42 + c);
        EXPECT_EQ(view.At(c, 6)->index, (CellIndex{c, 6}));
    }
    EXPECT_EQ(view.At(0, 0)->objectID, 50);
    // Nothing on the board uses 0..49 now: the 49 spares take 0..48, the table entries of the
    // row left out among them.
    EXPECT_EQ(view.grid->piecesOffGrid[0]->objectID, 0);
    EXPECT_EQ(view.grid->piecesOffGrid[48]->objectID, 48);
    EXPECT_EQ(view.grid->piecesJumpTable[48], view.grid->piecesOffGrid[48].get());

    // A layout larger than the last message's size is applied in its lower-left 7 × 7 only.
    const BoardDataArray large = Layout([](int c, int r) { return c + 9 * r; }, 9, 9);
    ux.ReplaceBoard(large);
    ExpectPiecesShow(large);
    // and a message of a smaller size shrinks what later layouts cover
    const BoardDataArray small = Layout([](int c, int r) { return 60 + c + 3 * r; }, 3, 3);
    normal.SetNewBoard(3, 3, Shared(small));
    EXPECT_TRUE(normal.mIsUpdatingBoardMidLevel);
    ExpectPiecesShow(small, 3, 3);
    EXPECT_EQ(view.At(5, 5)->objectID, 5 + 9 * 5);
}
