// Random turns, booster removals, shuffles, boss set-ups and cages from a fixed seed, with the
// board's invariants checked after every single operation.
#include "BoardFixture.h"

#include <string>

using namespace boardfixture;

namespace {

constexpr int OPERATIONS = 10000;

class BoardProperty : public BoardTest {
protected:
    // The test draws its choices from a generator of its own, so the board's draws do not use up
    // its numbers. The fixed seed makes a failing operation number repeatable.
    engine::RandomGenerator mChoice{20261223};

    // The upper bound is left out: Draw(0, 7) gives 0 to 6. A list's size can therefore be passed
    // as it is, but the list must not be empty.
    int Draw(int min, int max) { return mChoice.Range(min, max); }

    /// A random swap the mechanic accepts, as (start cell, end cell); false when there is none.
    bool PickValidSwap(BoardPoint& start, BoardPoint& end) {
        const MatchingMesh& mesh = Mesh();
        std::vector<std::pair<int32_t, int32_t>> valid;
        for (int32_t v = 0; v < mesh.vertexCount; ++v) {
            // All four directions are tried, so a pair can be found from both of its cells and
            // either one may become the start.
            for (int32_t d = 0; d < MatchingMesh::DIRECTIONS; ++d) {
                if (State().Mechanic().Swap(v, d).blobCount > 0) {
                    valid.emplace_back(v, d);
                }
            }
        }
        // This returns before the draw, which would have no index to give, and leaves start and
        // end as they were.
        if (valid.empty()) {
            return false;
        }
        const auto [v, d] = valid[static_cast<size_t>(Draw(0, static_cast<int>(valid.size())))];
        const CellIndex offset = BoardManagerStateBasic::GetVectorForDirection(d);
        start = {static_cast<float>(mesh.toColumn(v)), static_cast<float>(mesh.toRow(v))};
        // The offset turns a direction into a neighbour: LEFT is (-1, 0), so a start of (2, 3)
        // ends at (1, 3).
        end = {start[0] + static_cast<float>(offset[0]), start[1] + static_cast<float>(offset[1])};
        return true;
    }

    // A margin of 0 stays on the board with 0 to 6; a margin of 1 gives -1 to 7, one cell past
    // each edge.
    BoardPoint RandomPoint(int margin) {
        return {static_cast<float>(Draw(-margin, 7 + margin)),
                static_cast<float>(Draw(-margin, 7 + margin))};
    }
};

TEST_F(BoardProperty, InvariantsHoldAfterEveryOperation) {
    int validTurns = 0;
    int animalsMade = 0;
    int cagesBroken = 0;
    int cagesThrown = 0;
    for (int op = 0; op < OPERATIONS; ++op) {
        BoardPacketList packets;
        std::string what;
        // Stays true for operations that must leave no line standing. Boss set-ups, cages and type
        // changes clear it, and the line check is then left out.
        bool turn = true;
        const int createdBefore = State().mNumCageablesCreated;
        const int roll = Draw(0, 100);
        // Out of 100 rolls, 55 are valid swaps, 10 any swap, 15 boosters, 3 shuffles, 4 boss
        // set-ups, 8 cages and 5 type changes.
        if (roll < 55) {
            BoardPoint start;
            BoardPoint end;
            if (PickValidSwap(start, end)) {
                what = "valid swap";
                mManager->DoSwap(start, end, packets);
                ++validTurns;
                EXPECT_FALSE(packets.empty()) << "op " << op;
            } else {
                what = "shuffle of a stuck board";
                mManager->ShuffleBoard(packets);
            }
        } else if (roll < 65) {
            what = "any swap";
            const BoardPoint start = RandomPoint(1);
            // Each offset is -1, 0 or 1, so the end may be the same cell, a diagonal one or off
            // the board. No answer is expected, only an intact board.
            const BoardPoint end = {start[0] + static_cast<float>(Draw(-1, 2)),
                                    start[1] + static_cast<float>(Draw(-1, 2))};
            mManager->DoSwap(start, end, packets);
        } else if (roll < 80) {
            what = "booster removal";
            std::vector<BoardPoint> cells;
            const int count = Draw(1, 9);
            for (int i = 0; i < count; ++i) {
                // The first cell is on the board, while later ones may lie outside it or repeat an
                // earlier one.
                cells.push_back(RandomPoint(i == 0 ? 0 : 1));
            }
            mManager->RemoveIndices(cells, packets);
        } else if (roll < 83) {
            what = "shuffle";
            mManager->ShuffleBoard(packets);
        } else if (roll < 87) {
            what = "boss set-up";
            turn = false;
            BossLevelData boss;
            boss.typeToCage = Draw(6, 9);
            boss.cagedGoalCount = Draw(1, 6);
            boss.cageStartPosition = {Draw(0, 7), Draw(0, 7)};
            mManager->InitializeBossBattle(0, boss, packets);
            EXPECT_EQ(packets.size(), 1u) << "op " << op;
        } else if (roll < 95) {
            what = "cage";
            turn = false;
            std::vector<CellIndex> animals;
            // A cell taken from the offered list must accept its cage. With no offer, a random
            // cell is tried and the result is ignored, since either answer is allowed.
            if (mManager->IsPossibleToThrowCage(animals)) {
                EXPECT_TRUE(mManager->SetCage(
                    animals[static_cast<size_t>(Draw(0, static_cast<int>(animals.size())))]))
                    << "op " << op;
                ++cagesThrown;
            } else {
                const BoardPoint p = RandomPoint(1);
                mManager->SetCage({static_cast<int32_t>(p[0]), static_cast<int32_t>(p[1])});
            }
        } else {
            what = "type change";
            turn = false;
            packets = mManager->ChangeTypeAtIndex({Draw(0, 7), Draw(0, 7)}, Draw(0, 6));
            EXPECT_EQ(packets.size(), 1u) << "op " << op;
        }
        // This counts operations that raised the number, not the animals themselves.
        animalsMade += State().mNumCageablesCreated > createdBefore ? 1 : 0;
        for (const auto& packet : packets) {
            for (const auto& step : packet.mAnimationStepsList) {
                cagesBroken += static_cast<int>(step.mInformationList.size());
            }
        }

        const MatchingMesh& mesh = Mesh();
        // Faults from the checks are gathered first, so one failure shows them together with the
        // drawn board.
        std::vector<std::string> faults = BoardInvariants::CheckMesh(mesh);
        for (auto more : {BoardInvariants::CheckFull(mesh), BoardInvariants::CheckCages(State()),
                          BoardInvariants::CheckPackets(packets, mesh)}) {
            faults.insert(faults.end(), more.begin(), more.end());
        }
        if (turn) {
            const auto lines = BoardInvariants::CheckNoLines(mesh);
            faults.insert(faults.end(), lines.begin(), lines.end());
        }
        // The run stops at the first fault, as later operations would start from a broken board.
        ASSERT_EQ(Join(faults), "") << "after op " << op << " (" << what << ")\n"
                                    << Join(meshboards::Draw(mesh));
    }
    // The run must have reached the interesting paths, or it proves little.
    EXPECT_GT(validTurns, OPERATIONS / 3);
    EXPECT_GT(animalsMade, 0);
    EXPECT_GT(cagesThrown, 0);
    EXPECT_GT(cagesBroken, 0);
}

} // namespace
