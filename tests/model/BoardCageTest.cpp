/*
 * Plays out the life of a boss battle's animal on a drawn 7 x 7 board: it is placed, caged, freed
 * by a match beside it or by a booster, falls to the bottom row, leaves, and is replaced from the
 * top until the goal is reached. A test draws a board, starts the battle on it where it needs one,
 * acts through the manager, and compares the returned packets with the manager's state. Cells are
 * (x,y) with row 0 at the bottom.
 */
#include "BoardFixture.h"

#include <algorithm>

using namespace boardfixture;

namespace {

class BoardCage : public BoardTest {};

// Compares the type at the end of a move, so on a FILL step it counts the new pieces of that type.
int32_t CountType(const BoardPieceAnimationData& step, int32_t type) {
    return static_cast<int32_t>(
        std::count_if(step.mMovesList.begin(), step.mMovesList.end(),
                      [type](const BoardPieceMoves& m) { return m.mEndType == type; }));
}

TEST_F(BoardCage, BossSetUpMakesTheFirstAnimalAndLogsItsType) {
    SetBoard(BASE);
    engine::DebugLog::ClearRing();
    StartBoss(3, 4, 5);
    EXPECT_TRUE(engine::DebugLog::Contains("special_type = BOSS_SPECIAL_MAGENTA"));
    EXPECT_EQ(TypeAt(3, 4), 7);
    EXPECT_EQ(State().mNumCageablesCreated, 1);
    EXPECT_EQ(State().mNumCageablesGoal, 5);
    EXPECT_EQ(State().Converter().mNeedsNewUncaged, 2);
    // A stale cell goes in to show that the call replaces the list's contents; further down the
    // same list must come back empty.
    std::vector<CellIndex> cells = {{9, 9}};
    ASSERT_TRUE(mManager->IsPossibleToThrowCage(cells));
    EXPECT_EQ(cells, (std::vector<CellIndex>{{3, 4}}));

    ASSERT_TRUE(mManager->SetCage({3, 4}));
    EXPECT_TRUE(State().is_caged);
    // The only animal is now caged, so there is no target left for another cage.
    EXPECT_FALSE(mManager->IsPossibleToThrowCage(cells));
    EXPECT_TRUE(cells.empty());
    // Column 7 lies just outside the columns 0 to 6.
    EXPECT_FALSE(mManager->SetCage({7, 4}));
    EXPECT_FALSE(mManager->SetCage({-1, -1}));
    EXPECT_EQ(Join(BoardInvariants::CheckCages(State())), "");
}

TEST_F(BoardCage, BadBossDataIsRefusedWithoutTouchingTheBoard) {
    SetBoard(BASE);
    StartBoss(3, 4);
    // The first two cases have a cageable type on a cell outside the board, the last two a valid
    // cell with a type that cannot be caged.
    for (const auto& [type, cell] : std::vector<std::pair<int32_t, CellIndex>>{
             {7, {7, 0}}, {7, {-1, -1}}, {9, {0, 0}}, {-2, {0, 0}}}) {
        BossLevelData boss;
        boss.typeToCage = type;
        boss.cageStartPosition = cell;
        BoardPacketList packets;
        mManager->InitializeBossBattle(0, boss, packets);
        EXPECT_TRUE(packets.empty());
    }
    // The animal from StartBoss is still the only one, and the piece at (0,0) has kept its colour,
    // (0 + 2*0) mod 6 = 0.
    EXPECT_EQ(State().mUncagedObjectIDs.size(), 1u);
    EXPECT_EQ(TypeAt(0, 0), 0);
}

TEST_F(BoardCage, MatchNextToACageFreesTheAnimal) {
    SetBoard(ONE_LINE);
    StartBoss(3, 4);
    // Noted before the swap, because the animal has to be followed by its object id once it starts
    // to move.
    const int32_t animal = ObjectAt(3, 4);
    ASSERT_TRUE(mManager->SetCage({3, 4}));
    BoardPacketList packets;
    // Completes the line (2,3) (3,3) (4,3); its middle cell lies directly below the cage at (3,4).
    mManager->DoSwap({5, 3}, {4, 3}, packets);
    ASSERT_FALSE(packets.empty());
    // Step 0 is the swap, so the removal is step 1 and the fall step 2.
    const auto& remove = packets[0].mAnimationStepsList.at(1);
    ASSERT_EQ(remove.mType, BoardPieceAnimationType::REMOVE);
    ASSERT_EQ(remove.mInformationList.size(), 1u);
    EXPECT_EQ(remove.mInformationList[0].mType, BoardUpdateInformationType::NEXT_TO_CAGE);
    const auto* info =
        dynamic_cast<const BoardInformationNextToCage*>(remove.mInformationList[0].mInfo.get());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->mIndices, (std::vector<CellIndex>{{3, 4}}));
    EXPECT_FALSE(State().mCagedObjectIDs.contains(animal));
    EXPECT_FALSE(State().Mechanic().IsFallTunnel(animal));
    // Free again, it falls into the gap like any piece.
    EXPECT_EQ(Cells(packets[0].mAnimationStepsList[2]).find("(3,4)>(3,3)") != std::string::npos,
              true);
    // Later removals in the same turn may already have taken the animal off the board, so its type
    // is checked only while it is still tracked.
    if (State().mUncagedObjectIDs.contains(animal)) {
        EXPECT_EQ(Mesh().matchingObjects[static_cast<size_t>(animal)].type, 7);
    }
    ExpectSound(packets);
}

TEST_F(BoardCage, CagedPieceStaysWhilePiecesAboveFallPastIt) {
    SetBoard(BASE);
    StartBoss(3, 2);
    ASSERT_TRUE(mManager->SetCage({3, 2}));
    BoardPacketList packets;
    mManager->RemoveIndices({{3, 1}}, packets);
    ASSERT_FALSE(packets.empty());
    // The gap at (3,1) is filled from (3,3), past the cage at (3,2), and the pieces higher up then
    // close ranks, which leaves (3,6) vacant.
    EXPECT_EQ(Cells(packets[0].mAnimationStepsList.at(1)),
              "(3,3)>(3,1) (3,4)>(3,3) (3,5)>(3,4) (3,6)>(3,5)");
    EXPECT_EQ(TypeAt(3, 2), 7);
    EXPECT_EQ(State().mCagedObjectIDs.size(), 1u);
}

TEST_F(BoardCage, BoosterOnACageFreesItInsteadOfRemovingIt) {
    SetBoard(BASE);
    StartBoss(3, 4);
    const int32_t animal = ObjectAt(3, 4);
    ASSERT_TRUE(mManager->SetCage({3, 4}));
    BoardPacketList packets;
    mManager->RemoveIndices({{2, 4}, {3, 4}, {4, 4}}, packets);
    ASSERT_FALSE(packets.empty());
    const auto& remove = packets[0].mAnimationStepsList.at(0);
    // The caged cell is missing from the removed cells although it was among the indices; it is
    // reported through the cage information instead.
    EXPECT_EQ(Cells(remove), "(2,4) (4,4)");
    // The start types are the colours of BASE: (2 + 2*4) mod 6 = 4 and (4 + 2*4) mod 6 = 0.
    EXPECT_EQ(remove.mMovesList[0].mStartType, 4);
    EXPECT_EQ(remove.mMovesList[1].mStartType, 0);
    ASSERT_EQ(remove.mInformationList.size(), 1u);
    const auto* info =
        dynamic_cast<const BoardInformationNextToCage*>(remove.mInformationList[0].mInfo.get());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->mIndices, (std::vector<CellIndex>{{3, 4}}));
    EXPECT_TRUE(Mesh().isPlaced(animal));
    EXPECT_FALSE(State().mCagedObjectIDs.contains(animal));
    ExpectSound(packets);
}

TEST_F(BoardCage, AnimalOnTheBottomRowLeavesAndANewOneArrivesAtTheTop) {
    SetBoard(BASE);
    StartBoss(3, 1, 3);
    BoardPacketList packets;
    mManager->RemoveIndices({{3, 0}}, packets);
    ASSERT_GE(packets.size(), 2u);
    // The first packet has no FILL: the animal has dropped to (3,0) and has to leave before the
    // column is refilled.
    EXPECT_EQ(Steps(packets[0]), "REMOVE FALL");
    EXPECT_EQ(packets[0].mAnimationStepsList[0].mMovesList[0].mStartType, 3);
    EXPECT_EQ(Steps(packets[1]), "REMOVE FALL FILL");
    const auto& rescue = packets[1].mAnimationStepsList[0];
    EXPECT_EQ(Cells(rescue), "(3,0)");
    // An animal that leaves through the bottom row is reported with start type -1, while one
    // destroyed by a booster keeps its type 7.
    EXPECT_EQ(rescue.mMovesList[0].mStartType, -1);
    // Two cells need filling, one for the piece removed at (3,0) and one for the animal; the new
    // animal takes the upper one.
    EXPECT_EQ(Cells(packets[1].mAnimationStepsList[2]), "(3,5) (3,6)");
    EXPECT_EQ(packets[1].mAnimationStepsList[2].mMovesList[1].mEndType, 7);
    EXPECT_EQ(State().mNumCageablesCreated, 2);
    ASSERT_EQ(State().mUncagedObjectIDs.size(), 1u);
    ExpectSound(packets);
}

TEST_F(BoardCage, BoosterThatDestroysAnAnimalBringsANewOne) {
    SetBoard(BASE);
    StartBoss(3, 3, 3);
    BoardPacketList packets;
    mManager->RemoveIndices({{3, 3}}, packets);
    ASSERT_FALSE(packets.empty());
    // The animal goes in the first removal itself, so a single packet also brings its replacement.
    EXPECT_EQ(Steps(packets[0]), "REMOVE FALL FILL");
    EXPECT_EQ(packets[0].mAnimationStepsList[0].mMovesList[0].mStartType, 7);
    const auto& fill = packets[0].mAnimationStepsList[2];
    EXPECT_EQ(Cells(fill), "(3,6)");
    EXPECT_EQ(fill.mMovesList[0].mEndType, 7);
    EXPECT_EQ(State().mNumCageablesCreated, 2);
    ExpectSound(packets);
}

TEST_F(BoardCage, NoNewAnimalOnceTheGoalIsReached) {
    SetBoard(BASE);
    // With a goal of 1, the animal placed at the start already uses up the whole count.
    StartBoss(3, 1, 1);
    BoardPacketList packets;
    mManager->RemoveIndices({{3, 0}}, packets);
    ASSERT_GE(packets.size(), 2u);
    EXPECT_EQ(CountType(packets[1].mAnimationStepsList.at(2), 7), 0);
    EXPECT_TRUE(State().mUncagedObjectIDs.empty());
    EXPECT_EQ(State().mNumCageablesCreated, 1);
    ExpectSound(packets);
}

TEST_F(BoardCage, TwoAnimalsLandingTogetherLeaveInOneRemoval) {
    SetBoard(BASE);
    StartBoss(2, 1, 4);
    const int32_t second = ObjectAt(4, 1);
    // Makes the ordinary piece at (4,1) count as a second free animal, so that two can reach the
    // bottom row in the same fall.
    State().UncageObject(second);
    BoardPacketList packets;
    mManager->RemoveIndices({{2, 0}, {4, 0}}, packets);
    ASSERT_GE(packets.size(), 2u);
    EXPECT_EQ(Steps(packets[0]), "REMOVE FALL");
    // Packets without steps may come in between, so the rescue is looked for rather than expected
    // at index 1.
    auto rescue = std::find_if(packets.begin() + 1, packets.end(),
                               [](const auto& p) { return !p.mAnimationStepsList.empty(); });
    ASSERT_NE(rescue, packets.end());
    EXPECT_EQ(Steps(*rescue), "REMOVE FALL FILL");
    const std::string rescued = Cells(rescue->mAnimationStepsList[0]);
    // The order of the two cells within the removal is left open.
    EXPECT_TRUE(rescued == "(2,0) (4,0)" || rescued == "(4,0) (2,0)") << rescued;
    // One new animal per refill, in the top row.
    const auto& fill = rescue->mAnimationStepsList[2];
    EXPECT_EQ(CountType(fill, 7), 1);
    // One animal from the start plus one from this refill, although two have left.
    EXPECT_EQ(State().mNumCageablesCreated, 2);
    ExpectSound(packets);
}

TEST_F(BoardCage, RemovedCagedPieceLeavesNoMarksOnItsObject) {
    // Caging an ordinary piece and then matching it: the object must come back unmarked.
    SetBoard(ONE_LINE);
    // An ordinary piece, caged without any boss battle; its id is kept so that the marks can be
    // looked up after it has left its cell.
    const int32_t caged = ObjectAt(3, 3);
    ASSERT_TRUE(mManager->SetCage({3, 3}));
    BoardPacketList packets;
    mManager->DoSwap({5, 3}, {4, 3}, packets);
    ASSERT_FALSE(packets.empty());
    // A cage does not keep its piece out of a line: the piece at (3,3) is removed together with
    // its two neighbours.
    EXPECT_EQ(Cells(packets[0].mAnimationStepsList[1]), "(3,3) (2,3) (4,3)");
    const BoardMechanic& mechanic = State().Mechanic();
    EXPECT_FALSE(mechanic.IsSwapDisabled(caged));
    EXPECT_FALSE(mechanic.IsFallTunnel(caged));
    EXPECT_FALSE(mechanic.IsAdjacentRemovalSensitive(caged));
    EXPECT_TRUE(State().mCagedObjectIDs.empty());
    ExpectSound(packets);
}

} // namespace
