// A caller that keeps its packet list gets the packets of a fresh list, and once the board has
// played its game, a turn takes nothing from the heap.

#include "BoardFixture.h"
#include "model/AllocationCounter.h"

#include <string>
#include <vector>

using namespace boardfixture;

namespace {

// Both cells mean something different by kind: a swap exchanges start with end, while a booster
// removes the two of them. Keeping plain cells lets a recorded game be replayed on another board
// without choosing again.
struct Action {
    bool booster = false;
    BoardPoint start{};
    BoardPoint end{};
};

std::string Number(int64_t value) {
    return std::to_string(value);
}

/// Everything a packet says, as text: steps with cells, types and information, the mechanic
/// results, the cascade cell and the snapshot's cells.
std::string Describe(const BoardMessageSwapResponsePacket& packet) {
    std::string text = Steps(packet) + (packet.mIsIndirectMatch ? " cascade at " : " at ") +
                       Number(packet.mBoardIndex[0]) + "," + Number(packet.mBoardIndex[1]);
    for (const BoardPieceAnimationData& step : packet.mAnimationStepsList) {
        text += " | " + Cells(step) + " types";
        for (const BoardPieceMoves& move : step.mMovesList) {
            text += " " + Number(move.mStartType) + ">" + Number(move.mEndType);
        }
        text += " info " + Number(static_cast<int64_t>(step.mInformationList.size()));
    }
    const auto& swap = packet.mSwapResult;
    const auto& fall = packet.mFallResult;
    // Of the mechanic results only list sizes, the blob count and the primary vertex are written;
    // which cells moved is told by the steps above and by the snapshot below.
    text += " | swap " + Number(swap.blobCount) + "/" + Number(swap.primaryVertexID) + "/" +
            Number(static_cast<int64_t>(swap.moves.size())) + " removed " +
            Number(static_cast<int64_t>(packet.mRemoveResult.moves.size())) + "+" +
            Number(static_cast<int64_t>(
                packet.mRemoveResult.adjacentRemovalActivatedObjectIDs.size())) +
            " fell " + Number(static_cast<int64_t>(fall.moves.size())) + " empty " +
            Number(static_cast<int64_t>(fall.initialEmptyVertexIDs.size())) + ">" +
            Number(static_cast<int64_t>(fall.finalEmptyVertexIDs.size())) + " at line " +
            Number(static_cast<int64_t>(fall.sensitiveObjectIDsAtBoundary.size())) + " filled " +
            Number(static_cast<int64_t>(packet.mFillResult.moves.size())) + " board";
    // A packet may carry no snapshot. Its text then ends at "board", so it differs from a packet
    // that has one.
    if (const BoardMessageCreateNewBoard* board = packet.Board()) {
        for (int32_t row = 0; row < board->mTypeLayoutArray.Rows(); ++row) {
            for (int32_t column = 0; column < board->mTypeLayoutArray.Columns(); ++column) {
                const BoardData& cell = board->mTypeLayoutArray.At(row, column);
                text += " " + Number(cell.type) + ":" + Number(static_cast<int32_t>(cell.objectId));
            }
        }
    }
    return text;
}

void StartGame(BoardManager& manager, uint64_t seed, bool boss) {
    // Seeding comes before Initialize so that the first board is already drawn from the chosen
    // sequence. In the other order two games with one seed could start from different boards.
    engine::Random::InitState(seed);
    manager.State().Initialize();
    if (boss) {
        BossLevelData data;
        data.typeToCage = 7;
        data.cagedGoalCount = 3;
        data.cageStartPosition = {3, 1};
        BoardPacketList packets;
        manager.InitializeBossBattle(0, data, packets);
        // A fatal assertion returns from this function only, so the caller goes on with its turns
        // after a failure here.
        ASSERT_EQ(packets.size(), 1u);
    }
}

// The list is handed on as it is, with whatever the last turn left in it. Record reads the whole
// list after each call, so the board has to replace the old packets and not add to them.
void Play(BoardManager& manager, const Action& action, BoardPacketList& packets) {
    if (action.booster) {
        manager.RemoveIndices({action.start, action.end}, packets);
    } else {
        manager.DoSwap(action.start, action.end, packets);
    }
}

/// The first swap, in cell order, that clears a line; every seventh action a booster instead.
Action Choose(const BoardManager& manager, size_t turn) {
    // Turns 6, 13, 20 and so on are boosters. Turn 6 gives cell 1 and removes (1, 1) and (5, 0);
    // turn 13 gives 3 and removes (3, 3) and (3, 0). As cell stays within 0 to 4, both points are
    // on the 7 by 7 board and never the same.
    if (turn % 7 == 6) {
        const auto cell = static_cast<float>(turn % 5);
        return {true, {cell, cell}, {6 - cell, 0}};
    }
    const MatchingMesh& mesh = manager.Mesh();
    for (int32_t v = 0; v < mesh.vertexCount; ++v) {
        // Two directions are enough: the pair to the left of a cell or below it is met from the
        // neighbour's side.
        for (int32_t d : {MatchingMesh::RIGHT, MatchingMesh::UP}) {
            if (manager.State().Mechanic().Swap(v, d).blobCount > 0) {
                const int32_t n = mesh.getVertexInDirection(v, d);
                // Vertices are numbered row by row, so with seven columns vertex 17 is column 3,
                // row 2.
                return {false,
                        {static_cast<float>(v % mesh.columnCount),
                         static_cast<float>(v / mesh.columnCount)},
                        {static_cast<float>(n % mesh.columnCount),
                         static_cast<float>(n / mesh.columnCount)}};
            }
        }
    }
    // Record asks AnySwapPossible before each turn, so this swap of a cell with itself stands for
    // a board on which no pair clears a line.
    return {};
}

// The texts of all turns run on in one list with no mark between turns, so a packet number in a
// failure counts from the start of the game.
struct Game {
    std::vector<Action> actions;
    std::vector<std::string> packets;
};

/// Plays a game into one kept list, choosing as it goes; stops early on a stuck board.
Game Record(BoardManager& manager, uint64_t seed, bool boss, size_t turns) {
    StartGame(manager, seed, boss);
    Game game;
    BoardPacketList packets;
    for (size_t turn = 0; turn < turns && manager.AnySwapPossible(); ++turn) {
        game.actions.push_back(Choose(manager, turn));
        Play(manager, game.actions.back(), packets);
        for (const auto& packet : packets) {
            // The text has to be taken now, because the next turn writes into the same list.
            game.packets.push_back(Describe(packet));
        }
    }
    return game;
}

TEST(BoardPacketReuse, AKeptListGetsThePacketsOfAFreshOne) {
    struct Case {
        const char* name;
        uint64_t seed;
        bool boss;
    };
    // The boss game takes the finish line, where a turn closes packets in its middle.
    for (const Case& c : {Case{"plain", 31, false}, Case{"boss", 32, true}}) {
        SCOPED_TRACE(c.name);
        BoardManager kept;
        const Game game = Record(kept, c.seed, c.boss, 80);
        // More packets than turns means that at least one turn gave several, which is where
        // leftovers in a kept list would matter.
        ASSERT_GT(game.packets.size(), game.actions.size()) << "no cascades";
        if (c.boss) {
            EXPECT_GT(kept.State().mNumCageablesCreated, 1) << "no animal reached the line";
        }

        // The random sequence is shared between boards, so this game is seeded only after the
        // recorded one has ended. Played in alternation, the two would draw from each other's
        // numbers.
        BoardManager fresh;
        StartGame(fresh, c.seed, c.boss);
        std::vector<std::string> replayed;
        // The replay calls neither Choose nor AnySwapPossible. If one of those questions changed
        // the board or drew a random number, the two games would drift apart here.
        for (const Action& action : game.actions) {
            BoardPacketList packets;
            Play(fresh, action, packets);
            for (const auto& packet : packets) {
                replayed.push_back(Describe(packet));
            }
        }
        // The loop below indexes both lists by one counter, so unequal lengths must stop the test
        // first.
        ASSERT_EQ(replayed.size(), game.packets.size());
        for (size_t i = 0; i < replayed.size(); ++i) {
            EXPECT_EQ(replayed[i], game.packets[i]) << "packet " << i;
        }
    }
}

TEST(BoardPacketReuse, AWarmBoardPlaysItsTurnsWithoutTheHeap) {
    BoardManager manager;
    const Game game = Record(manager, 33, false, 120);
    // The list used inside Record is gone, so this one starts without room and gets it in the
    // first pass.
    BoardPacketList packets;
    // Once more to warm up, then counted: the same turns find the room they had.
    uint64_t allocations = 0;
    for (int32_t pass = 0; pass < 2; ++pass) {
        StartGame(manager, 33, false);
        for (const Action& action : game.actions) {
            // Boosters are played to keep the board in step with the recording, but are not
            // counted.
            if (action.booster) {
                Play(manager, action, packets);
                continue;
            }
            benchalloc::Start();
            manager.DoSwap(action.start, action.end, packets);
            // The count is read before the assertion, which keeps the test's own work out of it.
            const uint64_t made = benchalloc::Stop();
            ASSERT_FALSE(packets.empty());
            if (pass == 1) {
                allocations += made;
            }
        }
    }
    EXPECT_EQ(allocations, 0u);
}

} // namespace
