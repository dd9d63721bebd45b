#pragma once

#include "board/BoardData.h"
#include "board/BoardManagerStateBasic.h"
#include "board/BoardMessages.h"
#include "board/BossLevelData.h"
#include "core/Manager.h"

#include <cstdint>
#include <vector>

/// Manager slot BOARD of the game core. It has one state, which owns the live board; the rest of
/// the game calls the board operations here directly and gets turn packets back.
class BoardManager : public Manager {
public:
    BoardManager();

    BoardManagerStateBasic& State() const;
    /// The live board, for those that only read it.
    const MatchingMesh& Mesh() const { return State().Mesh(); }

    /// Per direction, the pieces a swap of the selected piece would clear.
    void GetPotentialSwapOptions(const BoardPoint& selected_location,
                                 PossibleDirections& possible_moves) const;
    /// Whether some swap the player may make clears a line: exactly the swaps whose options
    /// GetPotentialSwapOptions lists, answered for the whole board at once.
    bool AnySwapPossible() const;
    /// Writes into packets, taking back the packets it holds: a caller that keeps its list, or
    /// hands it to Recycle when done, plays its turns without the heap.
    void DoSwap(const BoardPoint& start, const BoardPoint& end, BoardPacketList& packets);
    /// Takes back packets the caller is done with (the list is left empty); the next operations
    /// write into their storage.
    void Recycle(BoardPacketList& packets);
    void RemoveIndices(const std::vector<BoardPoint>& indices, BoardPacketList& packets);
    void InitializeBossBattle(int32_t num_bosses_seen, const BossLevelData& bossData,
                              BoardPacketList& packets);
    bool IsPossibleToThrowCage(std::vector<CellIndex>& uncaged_index_list) const;
    bool SetCage(const CellIndex& indices);
    void ShuffleBoard(BoardPacketList& packets);
    BoardPacketList ChangeFullBoard(const BoardDataArray& new_board);
    BoardPacketList ChangeTypeAtIndex(const CellIndex& indices, int32_t type);
    BoardPacketList ChangeTypeAtIndices(const std::vector<BoardData>& data);
};
