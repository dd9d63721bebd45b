/*
 * Passes the game's board calls on to the single state in slot 0, which does the work and owns the
 * board. Cells arrive as floats or integers in (column, row) order; float cells for the swap
 * preview are cut to whole indices here, while those of swaps and removals go on unchanged.
 * Results come back as packets, either written into the caller's list or returned by value. A
 * caller can give finished packets back through Recycle so that later operations reuse their
 * storage.
 */
#include "board/BoardManager.h"

#include "board/BoardCoordinates.h"

BoardManager::BoardManager() : Manager(ManagerTypes::BOARD, 1, 0) {
    mLog.mModuleName = "BoardManager";
    // Slot 0 is filled before InitializeStates runs, and State() relies on finding this exact type
    // there.
    mStates[0] = std::make_unique<BoardManagerStateBasic>();
    InitializeStates();
}

// The cast is unchecked, so slot 0 must keep holding a BoardManagerStateBasic. A const manager
// still hands out a state that can be changed.
BoardManagerStateBasic& BoardManager::State() const {
    return static_cast<BoardManagerStateBasic&>(*mStates[0]);
}

void BoardManager::GetPotentialSwapOptions(const BoardPoint& selected_location,
                                           PossibleDirections& possible_moves) const {
    State().FindMatchLocationsFromSwapResult({TruncateBoardCoordinate(selected_location[0]),
                                              TruncateBoardCoordinate(selected_location[1])},
                                             possible_moves);
}

bool BoardManager::AnySwapPossible() const {
    return State().Mesh().AnySwapPossible(State().Mechanic().SwappableBits());
}

void BoardManager::DoSwap(const BoardPoint& start, const BoardPoint& end,
                          BoardPacketList& packets) {
    // The pair is stored first because the swap check reads its vertex and direction from it, not
    // from arguments.
    State().SetSwap(start, end);
    State().DoSwap(packets);
}

void BoardManager::Recycle(BoardPacketList& packets) {
    State().RecyclePackets(packets);
}

void BoardManager::RemoveIndices(const std::vector<BoardPoint>& indices, BoardPacketList& packets) {
    State().RemoveIndices(indices, packets);
}

void BoardManager::InitializeBossBattle(int32_t num_bosses_seen, const BossLevelData& bossData,
                                        BoardPacketList& packets) {
    // Assignment replaces whatever the caller's list held, unlike DoSwap, which takes old packets
    // back for reuse.
    packets = State().InitializeBoardForBoss(num_bosses_seen, bossData);
}

bool BoardManager::IsPossibleToThrowCage(std::vector<CellIndex>& uncaged_index_list) const {
    return State().IsPossibleToThrowCage(uncaged_index_list);
}

bool BoardManager::SetCage(const CellIndex& indices) {
    return State().SetCage(indices);
}

void BoardManager::ShuffleBoard(BoardPacketList& packets) {
    packets = State().ShuffleBoard();
}

BoardPacketList BoardManager::ChangeFullBoard(const BoardDataArray& new_board) {
    return State().ChangeFullBoard(new_board);
}

BoardPacketList BoardManager::ChangeTypeAtIndex(const CellIndex& indices, int32_t type) {
    return State().ChangeTypeAtIndex(indices, type);
}

BoardPacketList BoardManager::ChangeTypeAtIndices(const std::vector<BoardData>& data) {
    return State().ChangeTypeAtIndices(data);
}
