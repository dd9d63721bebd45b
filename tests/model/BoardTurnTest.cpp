/*
 * Drives a BoardManager through swaps, booster removals, shuffles and board or type changes, and
 * compares the packets it returns with expected step names, cells and types. Boards are drawn as
 * text with the top row first, while cells are (column, row) with row 0 at the bottom, so board[0]
 * is row 6. A swap's own packet comes first and its cascades follow, marked as indirect matches.
 * The invariant checkers return lists of problems; a list that joins to an empty string means none
 * was found.
 */
#include "BoardFixture.h"

#include <algorithm>

using namespace boardfixture;

namespace {

class BoardTurn : public BoardTest {};

TEST(BoardManagers, TwoSideBySideKeepTheirOwnBoards) {
    // No fixture here, so the test seeds the shared generator itself before the managers draw
    // their first boards from it.
    engine::Random::InitState(10);
    auto first = std::make_unique<BoardManager>();
    ASSERT_EQ(first->ChangeFullBoard(ToBoardData(ONE_LINE)).size(), 1u);
    auto second = std::make_unique<BoardManager>();
    ASSERT_EQ(second->ChangeFullBoard(ToBoardData(BASE)).size(), 1u);
    // The cage goes on the second board alone; neither the drawing nor the cage set of the first
    // may show it.
    ASSERT_TRUE(second->SetCage({3, 3}));
    EXPECT_EQ(meshboards::Draw(first->Mesh()), ONE_LINE);
    EXPECT_TRUE(first->State().mCagedObjectIDs.empty());

    // The later one goes first; the earlier one still plays its own board.
    second.reset();
    BoardPacketList packets;
    first->DoSwap({5, 3}, {4, 3}, packets);
    ASSERT_FALSE(packets.empty());
    EXPECT_EQ(Cells(packets[0].mAnimationStepsList[1]), "(3,3) (2,3) (4,3)");
    EXPECT_EQ(Join(BoardInvariants::CheckAfterTurn(first->State(), packets)), "");
}

TEST_F(BoardTurn, SwapMakingOneLineWritesSwapRemoveFallFillInOrder) {
    // The R piece (type 2) at (5,3) trades places with the type 4 piece at (4,3) and completes the
    // row (2,3) (3,3) (4,3).
    SetBoard(ONE_LINE);
    BoardPacketList packets;
    mManager->DoSwap({5, 3}, {4, 3}, packets);
    ASSERT_FALSE(packets.empty());
    const auto& first = packets.front();
    EXPECT_EQ(Steps(first), "SWAP REMOVE FALL FILL");
    EXPECT_FALSE(first.mIsIndirectMatch);
    EXPECT_EQ(first.mBoardIndex, (std::array<int32_t, 2>{0, 0}));

    const auto& swap = first.mAnimationStepsList[0];
    EXPECT_EQ(Cells(swap), "(5,3)>(4,3) (4,3)>(5,3)");
    // mStartType is the moving piece's own type and mEndType the type of the piece it trades with,
    // so the second move mirrors the first.
    EXPECT_EQ(swap.mMovesList[0].mStartType, 2);
    EXPECT_EQ(swap.mMovesList[0].mEndType, 4);
    EXPECT_EQ(swap.mMovesList[1].mStartType, 4);
    EXPECT_EQ(swap.mMovesList[1].mEndType, 2);

    // The player's piece's line, nearest first, the piece itself last; written after removal.
    const auto& remove = first.mAnimationStepsList[1];
    EXPECT_EQ(Cells(remove), "(3,3) (2,3) (4,3)");
    for (const auto& move : remove.mMovesList) {
        EXPECT_EQ(move.mStartType, -1);
        EXPECT_EQ(move.mEndType, -1);
    }
    EXPECT_TRUE(remove.mInformationList.empty());

    // Each of the three emptied columns lowers its pieces from rows 4, 5 and 6 by one, listed
    // column by column from the bottom up. That leaves row 6 open, which is where the fill
    // arrives.
    EXPECT_EQ(Cells(first.mAnimationStepsList[2]),
              "(2,4)>(2,3) (2,5)>(2,4) (2,6)>(2,5) (3,4)>(3,3) (3,5)>(3,4) (3,6)>(3,5) "
              "(4,4)>(4,3) (4,5)>(4,4) (4,6)>(4,5)");
    EXPECT_EQ(Cells(first.mAnimationStepsList[3]), "(2,6) (3,6) (4,6)");
    for (size_t i = 1; i < packets.size(); ++i) {
        EXPECT_TRUE(packets[i].mIsIndirectMatch) << "packet " << i;
    }
    // One swap takes the counter to 1, however many cascade packets followed it.
    EXPECT_EQ(State().counter, 1);
    ExpectSound(packets);
}

TEST_F(BoardTurn, RefusedSwapsReturnNothingAndLeaveTheBoard) {
    SetBoard(BASE);
    struct Case {
        BoardPoint start;
        BoardPoint end;
    };
    // BASE holds no line, so a refused swap has no cascades to report and the packet list must
    // stay empty. NaN and 1e30 cannot be converted to an integer with a defined result in C++, so
    // they have to be turned away while still floats.
    const Case cases[] = {
        {{0, 0}, {1, 0}},     // different colours, no line
        {{0, 0}, {-1, 0}},    // towards the edge
        {{6, 6}, {6, 7}},     // off the top
        {{9, 9}, {10, 9}},    // not on the board at all
        {{NAN, 0}, {1, 0}},   // not a number
        {{1e30f, 2}, {0, 2}}, // far off
    };
    for (const Case& c : cases) {
        BoardPacketList packets;
        mManager->DoSwap(c.start, c.end, packets);
        EXPECT_TRUE(packets.empty()) << c.start[0] << "," << c.start[1];
        // Checked inside the loop because the cases share one board: each must leave BASE as it
        // was for the next.
        EXPECT_EQ(meshboards::Draw(Mesh()), BASE);
    }
}

TEST_F(BoardTurn, SwapOfEqualOrCagedPiecesIsNotEvaluated) {
    std::vector<std::string> board = ONE_LINE;
    board[3] = "YBRRRBY"; // (4,3) R next to three R's would only shift the line
    SetBoard(board, true);
    // toVertexID takes the row before the column, so (3, 4) is the cell (4,3). Its left neighbour
    // is also R, and the swap ends with no blob and no moves.
    const auto same = State().Mechanic().Swap(Mesh().toVertexID(3, 4), MatchingMesh::LEFT);
    EXPECT_EQ(same.blobCount, 0);
    EXPECT_TRUE(same.moves.empty());

    SetBoard(ONE_LINE);
    // The same swap makes a line in the test above, so here the cage alone is what stops it.
    ASSERT_TRUE(State().SetCage({5, 3}));
    BoardPacketList packets;
    mManager->DoSwap({5, 3}, {4, 3}, packets);
    EXPECT_TRUE(packets.empty());
    // There is no cell below row 0, so the swap finds no partner and reports NONE as the second
    // piece.
    const auto edge = State().Mechanic().Swap(Mesh().toVertexID(0, 0), MatchingMesh::DOWN);
    EXPECT_EQ(edge.blobCount, 0);
    EXPECT_EQ(edge.secondaryObjectID, MatchingMesh::NONE);
}

TEST_F(BoardTurn, TwoLinesOnTheBoardAreClearedOneScanHitAtATime) {
    std::vector<std::string> board = BASE;
    // Puts two separate lines in row 6: R in columns 0 to 2 and C in columns 4 to 6.
    board[0] = "RRRBCCC";
    SetBoard(board, true);
    BoardPacketList packets;
    mManager->DoSwap({0, 0}, {-1, 0}, packets); // refused, but the cascades still run
    ASSERT_GE(packets.size(), 2u);
    // No FALL step appears because nothing lies above the top row. The piece the scan hit, (0,6),
    // is listed last and is also the packet's board index.
    EXPECT_EQ(Steps(packets[0]), "REMOVE FILL");
    EXPECT_EQ(Cells(packets[0].mAnimationStepsList[0]), "(1,6) (2,6) (0,6)");
    EXPECT_EQ(packets[0].mBoardIndex, (std::array<int32_t, 2>{0, 6}));
    // The second line is looked for in any later packet, because the pieces that refill the first
    // one may form lines that are cleared before it.
    const bool secondLine = std::any_of(
        packets.begin() + 1, packets.end(), [](const BoardMessageSwapResponsePacket& p) {
            return p.mBoardIndex == std::array<int32_t, 2>{4, 6} &&
                   Cells(p.mAnimationStepsList[0]) == "(5,6) (6,6) (4,6)";
        });
    EXPECT_TRUE(secondLine);
    for (const auto& packet : packets) {
        EXPECT_TRUE(packet.mIsIndirectMatch);
    }
    ExpectSound(packets);
}

TEST_F(BoardTurn, BoosterRemovesListedCellsOnceWithTheirTypes) {
    SetBoard(BASE);
    BoardPacketList packets;
    // (6,0) twice and two cells off the board: three pieces leave, each once.
    mManager->RemoveIndices({{0, 0}, {6, 0}, {6.7f, 0.2f}, {7, 0}, {-1, 3}, {3, 0}}, packets);
    ASSERT_FALSE(packets.empty());
    const auto& remove = packets[0].mAnimationStepsList.at(0);
    EXPECT_EQ(Steps(packets[0]), "REMOVE FALL FILL");
    // The step keeps the caller's order instead of sorting. {6.7, 0.2} loses its fractions and
    // names (6,0) again, so it adds no second entry.
    EXPECT_EQ(Cells(remove), "(0,0) (6,0) (3,0)");
    EXPECT_EQ(remove.mMovesList[0].mStartType, 0);
    EXPECT_EQ(remove.mMovesList[1].mStartType, 0);
    EXPECT_EQ(remove.mMovesList[2].mStartType, 3);
    EXPECT_EQ(packets[0].mAnimationStepsList[2].mMovesList.size(), 3u);
    ExpectSound(packets);

    BoardPacketList none;
    // With no valid cell left there is no packet at all, not one with an empty step.
    mManager->RemoveIndices({{-1, -1}, {7, 7}, {NAN, NAN}}, none);
    EXPECT_TRUE(none.empty());
}

TEST_F(BoardTurn, ShuffleIsOnePacketOfFortyNineArrivalsAndDropsCages) {
    SetBoard(BASE);
    StartBoss(3, 3);
    ASSERT_TRUE(State().SetCage({3, 3}));
    BoardPacketList packets;
    mManager->ShuffleBoard(packets);
    ASSERT_EQ(packets.size(), 1u);
    ASSERT_EQ(Steps(packets[0]), "SHUFFLE");
    // A 7 by 7 board gives 49 moves, one for each cell.
    EXPECT_EQ(packets[0].mAnimationStepsList[0].mMovesList.size(), 49u);
    // The mechanic keeps its own set of swap-disabled pieces beside the two lists of the state, so
    // all three have to be emptied together.
    EXPECT_TRUE(State().mCagedObjectIDs.empty());
    EXPECT_TRUE(State().mUncagedObjectIDs.empty());
    EXPECT_TRUE(State().Mechanic().mSwapDisabledObjectIDs.empty());
    ExpectSound(packets);
}

TEST_F(BoardTurn, FullBoardChangeKeepsLinesAndRefusesMalformedBoards) {
    // After the size header the rows run from row 0 upwards. The second one, 2,2,2,3,4,5,0, is
    // therefore row 1, which the drawing shows at index 5 as RRRGECY.
    const std::string text = "7,7\n0,1,0,1,0,1,0\n2,2,2,3,4,5,0\n1,0,1,0,1,0,1\n0,1,0,1,0,1,0\n"
                             "1,0,1,0,1,0,1\n0,1,0,1,0,1,0\n1,0,1,0,1,0,1\n";
    const BoardPacketList packets =
        mManager->ChangeFullBoard(BoardDataUtils::ParseTypesIntoBoardData(text));
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_TRUE(packets[0].mAnimationStepsList.empty());
    EXPECT_EQ(meshboards::Draw(Mesh())[5], "RRRGECY");
    // A non-empty result means the line in row 1 is still there: a full board change sets the
    // cells and clears nothing.
    EXPECT_FALSE(BoardInvariants::CheckNoLines(Mesh()).empty());
    EXPECT_EQ(Join(BoardInvariants::CheckMesh(Mesh())), "");
    EXPECT_EQ(Join(BoardInvariants::CheckPackets(packets, Mesh())), "");

    SetBoard(BASE);
    std::vector<BoardDataArray> bad;
    bad.push_back(BoardDataUtils::ParseTypesIntoBoardData("7,7\n0,1,0,1,0,1,0\n")); // one row
    bad.push_back(BoardDataUtils::ParseTypesIntoBoardData("garbage"));              // no header
    bad.push_back(ToBoardData({"YBR", "YBR", "YBR"}));                              // too small
    BoardDataArray wrongType = ToBoardData(BASE);
    wrongType.At(3, 3).type = 9;
    bad.push_back(wrongType);
    BoardDataArray negative = ToBoardData(BASE);
    // The cast turns -1 into 4294967295, so a negative type arrives as a huge one and fails the
    // upper limit.
    negative.At(0, 0).type = static_cast<uint32_t>(-1);
    bad.push_back(negative);
    for (const BoardDataArray& board : bad) {
        EXPECT_TRUE(mManager->ChangeFullBoard(board).empty());
        EXPECT_EQ(meshboards::Draw(Mesh()), BASE);
    }
}

TEST_F(BoardTurn, TypeChangesAtCells) {
    SetBoard(BASE);
    auto one = mManager->ChangeTypeAtIndex({2, 0}, 8);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(TypeAt(2, 0), 8);
    // Two cells off the board and two types out of range. Unlike a refused full board change, each
    // call still returns one packet, so only the cell's type shows the refusal.
    for (const auto& [cell, type] : std::vector<std::pair<CellIndex, int32_t>>{
             {{7, 0}, 1}, {{-1, -1}, 1}, {{0, 0}, 9}, {{0, 0}, -3}}) {
        EXPECT_EQ(mManager->ChangeTypeAtIndex(cell, type).size(), 1u);
    }
    EXPECT_EQ(TypeAt(0, 0), 0);

    // The first argument is the type and the vector the cell. A vector with one coordinate is no
    // address either, so two of the four entries take effect.
    std::vector<BoardData> changes = {
        BoardData(5, std::vector<int32_t>{0, 0}), BoardData(5, 1, 2), // no cell address: skipped
        BoardData(4, std::vector<int32_t>{6}), BoardData(4, std::vector<int32_t>{6, 6})};
    ASSERT_EQ(mManager->ChangeTypeAtIndices(changes).size(), 1u);
    EXPECT_EQ(TypeAt(0, 0), 5);
    EXPECT_EQ(TypeAt(6, 6), 4);
    EXPECT_EQ(Join(BoardInvariants::CheckMesh(Mesh())), "");
}

TEST_F(BoardTurn, SameSeedReplaysTheSameFirstBoard) {
    const auto first = meshboards::Draw(Mesh());
    EXPECT_EQ(Join(BoardInvariants::CheckFull(Mesh())), "");
    EXPECT_EQ(Join(BoardInvariants::CheckNoLines(Mesh())), "");
    // Seeding must come straight before the construction, since any draw in between would shift
    // the sequence and give another board.
    engine::Random::InitState(10);
    mManager = std::make_unique<BoardManager>();
    EXPECT_EQ(meshboards::Draw(Mesh()), first);
    EXPECT_EQ(Join(BoardInvariants::CheckMesh(Mesh())), "");
}

TEST_F(BoardTurn, SnapshotsStayAsTakenWhileAnyoneHoldsThem) {
    // Held snapshots, one of a turn and one of a shuffle, against many operations whose
    // packets are dropped at once, so that dropped snapshots are written again.
    SetBoard(ONE_LINE);
    BoardPacketList turn;
    mManager->DoSwap({5, 3}, {4, 3}, turn);
    ASSERT_FALSE(turn.empty());
    BoardPacketList shuffle;
    mManager->ShuffleBoard(shuffle);
    ASSERT_EQ(shuffle.size(), 1u);
    const BoardManagerStateBasic::Snapshot held[] = {turn.back().mNewBoardMessage,
                                                     shuffle.front().mNewBoardMessage};
    const BoardDataArray copies[] = {held[0]->mTypeLayoutArray, held[1]->mTypeLayoutArray};
    // If the two boards were equal, a mix-up between the held snapshots would go unnoticed below.
    ASSERT_FALSE(copies[0] == copies[1]);
    // Each round's packet list dies at the end of the round and gives up its snapshot, while the
    // two in held must never be reused.
    for (int32_t n = 0; n < 40; ++n) {
        BoardPacketList dropped;
        mManager->ShuffleBoard(dropped);
        // The newest snapshot is the board as it now stands.
        EXPECT_TRUE(dropped.front().mNewBoardMessage->mTypeLayoutArray == Mesh().Board());
    }
    for (int32_t k = 0; k < 2; ++k) {
        EXPECT_TRUE(held[k]->mTypeLayoutArray == copies[k]) << k;
    }
}

} // namespace
