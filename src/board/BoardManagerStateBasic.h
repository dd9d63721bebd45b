#pragma once

#include "board/BoardData.h"
#include "board/BoardMechanic.h"
#include "board/BoardMessageCreateNewBoard.h"
#include "board/BoardMessageSwapResponse.h"
#include "board/BoardMessageSwapResponsePacket.h"
#include "board/BoardMessages.h"
#include "board/BoardPieceMoves.h"
#include "board/BoardSize.h"
#include "board/BossLevelData.h"
#include "board/GameConverter.h"
#include "board/GridType.h"
#include "core/StateObject.h"
#include "matching/MatchingMesh.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <vector>

using BoardPacketList = std::vector<BoardMessageSwapResponsePacket>;
/// A cell as (x = column, y = row) in the floats the presentation works in.
using BoardPoint = std::array<float, 2>;

/// The board manager's one state. It owns the live board (mesh, mechanic, converter), builds the
/// first board, answers selection and swap messages, and runs every board operation the game
/// calls directly: turns, booster removals, shuffles, board changes and the boss's cages. Every
/// operation reports what it did as turn packets.
class BoardManagerStateBasic : public StateObject {
public:
    using Move = MatchingMesh::Move;
    using SwapResult = BoardMechanic::SwapResult;
    using RemoveResult = BoardMechanic::RemoveResult;
    using Packet = BoardMessageSwapResponsePacket;
    using Snapshot = std::shared_ptr<const BoardMessageCreateNewBoard>;

    static constexpr int32_t NONE = MatchingMesh::NONE;

    BoardManagerStateBasic();

    // Set-up and messages
    void Initialize() override;
    std::set<MessageTypes> GetMessagesToListenFor() override;
    void HandleMessages(const MessageList& messages) override;
    MessageList OnUpdate() override;
    MessageList OnExit() override;

    // Possible moves and swap validation
    void FindMatchLocationsFromSwapResult(const CellIndex& selected_location,
                                          PossibleDirections& possible_indices) const;
    static CellIndex GetVectorForDirection(int32_t dir);
    void SetSwap(const BoardPoint& start, const BoardPoint& end);
    int32_t GetDirectionFromSwapLocations() const;
    SwapResult VerifySwapIsValid() const;
    static SwapResult SetSwapResult(int32_t primaryVertexID, int32_t secondaryVertexID,
                                    int32_t primaryToSecondaryDirection,
                                    int32_t secondaryToPrimaryDirection, int32_t primaryObjectID,
                                    int32_t secondaryObjectID,
                                    const MatchingMesh::MatchCount& primaryMatchCount,
                                    const MatchingMesh::MatchCount& secondaryMatchCount,
                                    int32_t primaryBlobCount, int32_t secondaryBlobCount,
                                    int32_t blobCount, std::vector<Move> moves);

    // Shuffles and board changes
    void ShuffleIfNeeded(BoardPacketList& packet_list, GameConverter& converter);
    void Shuffle(BoardPacketList& packet_list, GameConverter& converter);
    BoardPacketList ShuffleBoard();
    /// Refuses (empty list, board unchanged) a board that is not a complete 7 x 7 of known types.
    BoardPacketList ChangeFullBoard(const BoardDataArray& new_board);
    BoardPacketList ChangeTypeAtIndex(const CellIndex& indices, int32_t type);
    BoardPacketList ChangeTypeAtIndices(const std::vector<BoardData>& data);
    /// Retypes the piece on a vertex in place; NONE (and nothing changed) for an empty vertex or
    /// an unknown type.
    int32_t ChangeObjectAtVertex(int32_t vertex, int32_t type);
    Snapshot CreateNewBoardFromCurrentBoardMesh();

    // The turn pipeline. The forms that write into a list take back the packets it holds and
    // reuse their storage: a caller that keeps its list plays turn after turn without the heap.
    BoardPacketList DoSwap();
    void DoSwap(BoardPacketList& packets);
    BoardPacketList RemoveIndices(const std::vector<BoardPoint>& indices);
    void RemoveIndices(const std::vector<BoardPoint>& indices, BoardPacketList& packets);
    /// Takes back the packets of a list for the next operations; the list is left empty.
    void RecyclePackets(BoardPacketList& packets);
    bool ClearMatches(BoardPacketList& packet_list, GameConverter& converter,
                      std::span<const GridType> acceptableTypes);
    bool ClearMatch(Packet& out_packet, BoardPacketList& packet_list, GameConverter& converter,
                    std::span<const GridType> acceptableTypes);
    /// Keeps the swap in the packet (mSwapResult) and applies it from there.
    void HandleSwapInteraction(const SwapResult& swap_result, Packet& packet);
    void HandleRemoveBlobs(const SwapResult& swap_result, Packet& packet);
    bool HandleFall(Packet& packet, BoardPacketList& packet_list, bool& needs_new_uncaged);
    bool HandleFill(Packet& packet, bool& needs_new_uncaged);
    void HandleRemoveAndFall(Packet& packet, Snapshot& message, const std::vector<Move>& moves);
    void HandleRemoveIndices(std::vector<Move>& moves, Packet& packet, bool& needs_new_uncaged);
    /// Takes the moves of caged pieces out of the list and returns those pieces.
    ObjectIDSet UpdateForCagedObjectInMoves(std::vector<Move>& moves) const;
    void HandleAdjacencyFromRemoveResult(const RemoveResult& removeResult, Packet& packet,
                                         const std::vector<int32_t>& objs_removed_from_cages);

    // Finish line, cages and the boss
    std::vector<Move> CheckUncagesForFinishLine(Packet& packet, BoardPacketList& packet_list,
                                                int32_t fall_direction);
    std::vector<Move> UncagedObjectFinishLineReached(int32_t objectID, Packet& packet);
    void CageObject(int32_t objectID);
    void UncageObject(int32_t objectID);
    bool SetCage(const CellIndex& indices);
    bool IsPossibleToThrowCage(std::vector<CellIndex>& uncaged_index_list) const;
    /// Refuses (empty list, nothing changed) boss data whose type or start cell is not valid.
    BoardPacketList InitializeBoardForBoss(int32_t num_bosses_fought,
                                           const BossLevelData& bossData);
    void InitiateBossBattle(const BossLevelData& bossData);

    /// This state's board, built by Initialize.
    MatchingMesh& Mesh() { return *mBoardMesh; }
    const MatchingMesh& Mesh() const { return *mBoardMesh; }
    BoardMechanic& Mechanic() { return *mBoardMechanic; }
    const BoardMechanic& Mechanic() const { return *mBoardMechanic; }
    GameConverter& Converter() { return *mConverter; }
    const GameConverter& Converter() const { return *mConverter; }

    bool mGridLocationSelectedMessageReceived = false;
    CellIndex mGridLocationSelectionIndices = {BOARD_COLUMNS, BOARD_ROWS};
    bool mSwapTilesMessageReceived = false;
    std::optional<std::array<BoardPoint, 2>> mSwapLocationsIndices;
    int32_t num_directions = 4;
    GridType mBossSpecialType = GridType::BOSS_SPECIAL_WHITE;
    int32_t mNumCageablesCreated = 0;
    int32_t mNumCageablesGoal = 0;
    bool mIsBossTutorial = false;
    std::array<CellIndex, 2> mSwapPositionToRemoveCage = {OFF_BOARD_CELL, OFF_BOARD_CELL};
    std::array<CellIndex, 2> mSwapPositionToDropCageable = {OFF_BOARD_CELL, OFF_BOARD_CELL};
    uint32_t mBoardWidth = 0;
    uint32_t mBoardHeight = 0;
    /// The last snapshot, kept whole so that its layout is not copied once more.
    Snapshot mLastSnapshot;
    /// The last snapshot's [row][column] layout, inside mLastSnapshot; null before the first.
    const BoardDataArray* mTypeLayoutArray = nullptr;
    bool mHasNewBoard = false;
    std::vector<GridType> mFillTypes;
    ObjectIDSet mCagedObjectIDs;
    ObjectIDSet mUncagedObjectIDs;
    int32_t counter = 0;
    int32_t obj_id_caged = -1;
    bool is_caged = false;

private:
    static constexpr size_t PACKETS_RESERVED = 2;
    // Each Initialize builds the board anew, so a board manager starts from a clean mesh and
    // replays exactly like the first one. Declared after the cage sets and with the converter
    // last: the converter holds the mesh, the mechanic and those sets, and goes first.
    std::unique_ptr<MatchingMesh> mBoardMesh;
    std::unique_ptr<BoardMechanic> mBoardMechanic;
    std::unique_ptr<GameConverter> mConverter;
    /// Snapshots taken before, for CreateNewBoardFromCurrentBoardMesh to write again once their
    /// holders let go: a turn's packets (one each) and the views' last boards. Grows to
    /// SNAPSHOTS_KEPT, enough for the longest cascades, then lets the oldest go to its holders.
    static constexpr size_t SNAPSHOTS_KEPT = 32;
    std::vector<std::shared_ptr<BoardMessageCreateNewBoard>> mSnapshotPool;
    size_t mNextSnapshotSlot = 0;
    BoardPacketList mSparePackets;
    // The results a turn is computing, written again by every turn; the packets copy them.
    SwapResult mSwap;
    RemoveResult mRemoval;
    BoardMechanic::FallResult mFall;
    BoardMechanic::FillResult mFill;
    static void AddPacket(BoardPacketList& packets, Packet&& packet);
    /// A cleared packet, on the storage of one taken back when there is one.
    Packet TakePacket();
    void VerifySwapIsValid(SwapResult& result) const;
    bool LogOn() const { return Logger::sLoggingEnabled && mLog.mIsEnabled; }
    void ApplyFall(BoardMechanic::FallResult& fall);
    /// Gives the first packet the snapshot of the board after the whole operation.
    void ShowFinalBoardFirst(BoardPacketList& packets);
};
