/*
 * Builds the starting board and turns messages and direct calls into mesh changes and packets.
 * Messages only set flags and store cells; OnUpdate answers them later, one per call. Fills and
 * shuffles follow one path: the mechanic works out moves, the mesh applies them, and a snapshot is
 * taken afterwards, while type changes edit pieces directly on their vertices. A swap is kept as a
 * pair of points from which the start vertex and the direction are read. Initialize has to run
 * before any board operation, since it creates the mesh, mechanic and converter they use.
 */
#include "board/BoardManagerStateBasic.h"

#include "board/BoardCoordinates.h"
#include "board/BoardSize.h"
#include "board/GridTypeList.h"
#include "core/UserExperienceMessages.h"
#include "engine/DebugLog.h"

#include <string>

namespace {
// Piece ids per cell: the 7 x 7 board gets 2 * 7 * 7 = 98 ids for 49 cells.
constexpr int32_t OBJECTS_PER_CELL = 2;

// Takes 64 bits so that a wide value is tested before it is narrowed; 4294967296 is refused here,
// though its low 32 bits are 0. MAX_GRID_TYPES itself is out of range.
bool IsKnownType(int64_t type) {
    return type >= 0 && type < static_cast<int64_t>(GridType::MAX_GRID_TYPES);
}

std::string CellText(const CellIndex& cell) {
    return "(" + std::to_string(cell[0]) + ", " + std::to_string(cell[1]) + ")";
}
} // namespace

BoardManagerStateBasic::BoardManagerStateBasic()
    : mFillTypes(GridTypeList::NORMAL_TYPES.begin(), GridTypeList::NORMAL_TYPES.end()) {
    // Room for the full pool up front, so adding a snapshot slot never moves the others.
    mSnapshotPool.reserve(SNAPSHOTS_KEPT);
    mLog.mModuleName = "BoardManagerStateBasic";
    mLog.Log("BoardManageStateBasic::BoardManageStateBasic()");
}

void BoardManagerStateBasic::Initialize() {
    mLog.Log("BoardManageStateBasic::Initialize()");
    StateObject::Initialize();
    mGridLocationSelectedMessageReceived = false;
    mSwapTilesMessageReceived = false;
    mCagedObjectIDs.clear();
    mUncagedObjectIDs.clear();

    // The converter refers to the mesh and the mechanic, so it is dropped before they are
    // replaced.
    mConverter.reset();
    mBoardMesh = std::make_unique<MatchingMesh>();
    mBoardMechanic = std::make_unique<BoardMechanic>();
    MatchingMesh& mesh = *mBoardMesh;

    mesh.SetObjectCount(OBJECTS_PER_CELL * BOARD_COLUMNS * BOARD_ROWS);
    mesh.InitializeObjects();
    GameConverterInitializer init;
    init.mBoardType = BoardManagerConverterType::SQUARE;
    init.mGeneratorMethod = BoardManagerTypeGenerator::RANDOM;
    init.mNumBasicTypes = static_cast<int32_t>(GridType::MAX_NORMAL_TYPES);
    mConverter = std::make_unique<GameConverter>(BOARD_COLUMNS, BOARD_ROWS, mesh, *mBoardMechanic,
                                                 init, mUncagedObjectIDs, mCagedObjectIDs);
    // Runs over all ids, not just as many as there are cells, so spare pieces have a type too.
    for (int32_t id = 0; id < mesh.objectCount; ++id) {
        mesh.SetObjectType(id, mConverter->GenerateType());
    }
    mesh.SetSize(BOARD_ROWS, BOARD_COLUMNS);
    mesh.InitializeVertices();
    mBoardMechanic->Initialize(mesh);

    // The first fill of a fresh mesh always forces one possible move.
    BoardMechanic::FillResult fill = mBoardMechanic->Fill(mFillTypes, false);
    mesh.ApplyMoves(fill.moves);
    CreateNewBoardFromCurrentBoardMesh();
    // Lines in the first fill are cleared without showing the cascade: its packets are only
    // recycled, and the first OnUpdate sends the settled board.
    BoardPacketList dropped;
    ClearMatches(dropped, *mConverter, mFillTypes);
    RecyclePackets(dropped);
    mHasNewBoard = true;
}

std::set<MessageTypes> BoardManagerStateBasic::GetMessagesToListenFor() {
    mMessagesToListenFor.insert(MessageTypes::GRID_LOCATION_SELECTED);
    mMessagesToListenFor.insert(MessageTypes::SWAP_TILES);
    return mMessagesToListenFor;
}

// Only records requests. A second message of the same kind before the next OnUpdate overwrites the
// first, so the latest selection or swap wins. Null messages are skipped, and so is one whose
// class does not match its type tag.
void BoardManagerStateBasic::HandleMessages(const MessageList& messages) {
    for (const MessagePtr& message : messages) {
        if (!message) {
            continue;
        }
        switch (message->GetMessageType()) {
        case MessageTypes::GRID_LOCATION_SELECTED:
            if (const auto* selected =
                    dynamic_cast<const UserExperienceMessageGridLocationSelected*>(message.get())) {
                mGridLocationSelectedMessageReceived = true;
                mGridLocationSelectionIndices = {selected->mIndices[0], selected->mIndices[1]};
            }
            break;
        case MessageTypes::SWAP_TILES:
            if (const auto* swap =
                    dynamic_cast<const UserExperienceMessageSwapTiles*>(message.get())) {
                mSwapTilesMessageReceived = true;
                mSwapLocationsIndices =
                    std::array<BoardPoint, 2>{swap->mSwapLocations[0], swap->mSwapLocations[1]};
            }
            break;
        default:
            break;
        }
    }
}

// Gives at most one answer per call, in fixed order: new board, then selection, then swap. Flags
// that were not reached stay set, so with all three pending it takes three calls to answer them.
// Each flag is lowered as its request is handled, which keeps a request from being answered twice.
MessageList BoardManagerStateBasic::OnUpdate() {
    mLog.Log("BoardManageStateBasic::OnUpdate()");
    if (mHasNewBoard) {
        Snapshot board = CreateNewBoardFromCurrentBoardMesh();
        mHasNewBoard = false;
        return {board};
    }
    if (mGridLocationSelectedMessageReceived) {
        mGridLocationSelectedMessageReceived = false;
        mLog.Log("Found possible moves. Updated...");
        PossibleDirections directions;
        FindMatchLocationsFromSwapResult(mGridLocationSelectionIndices, directions);
        return {std::make_shared<const BoardMessagePossibleMoves>(std::move(directions))};
    }
    if (mSwapTilesMessageReceived) {
        mSwapTilesMessageReceived = false;
        return {std::make_shared<const BoardMessageSwapResponse>(DoSwap())};
    }
    return {};
}

MessageList BoardManagerStateBasic::OnExit() {
    mLog.Log("BoardManageStateBasic::OnExit()");
    SetEndForOnExit();
    return {};
}

// Fills one list per direction with the ids of pieces that a swap that way would match, without
// performing the swap. The mechanic supplies match counts for both swapped pieces; the lists come
// from walking that many steps outward over the board as it stands.
void BoardManagerStateBasic::FindMatchLocationsFromSwapResult(
    const CellIndex& selected_location, PossibleDirections& possible_indices) const {
    const MatchingMesh& mesh = *mBoardMesh;
    // toVertexID takes row before column, so the (x, y) selection is passed in reverse.
    const int32_t vertex = mesh.toVertexID(selected_location[1], selected_location[0]);
    const auto swaps = mBoardMechanic->AllSwaps(vertex);
    // Appends the ids of count pieces walking from a vertex in a direction, nearest first.
    auto walk = [&mesh](std::vector<int32_t>& list, int32_t from, int32_t direction,
                        int32_t count) {
        int32_t at = from;
        for (int32_t i = 0; i < count; ++i) {
            at = mesh.getVertexInDirection(at, direction);
            if (at == NONE) {
                return;
            }
            list.push_back(mesh.matchingVertices[static_cast<size_t>(at)].objectID);
        }
    };
    // The two axes a line can run along, each as a pair of opposite directions whose counts are
    // added together.
    constexpr std::array<std::array<int32_t, 2>, 2> PAIRS = {
        {{MatchingMesh::LEFT, MatchingMesh::RIGHT}, {MatchingMesh::UP, MatchingMesh::DOWN}}};
    for (int32_t d = 0; d < MatchingMesh::DIRECTIONS; ++d) {
        const SwapResult& swap = swaps[static_cast<size_t>(d)];
        if (LogOn()) {
            // Wide arithmetic: a selection from a message can be any integer.
            const CellIndex offset = GetVectorForDirection(d);
            mLog.Log("swap result: " + std::to_string(d));
            mLog.Log("swap_dir: " + CellText(offset) + " new_location: (" +
                     std::to_string(int64_t{selected_location[0]} + offset[0]) + ", " +
                     std::to_string(int64_t{selected_location[1]} + offset[1]) + ")");
        }
        std::vector<int32_t>& list = possible_indices[static_cast<size_t>(d)];
        // Cleared before the early exit, so a list the caller reuses holds nothing stale for a
        // direction without a match.
        list.clear();
        if (swap.blobCount == 0) {
            continue;
        }
        if (swap.primaryBlobCount > 0) {
            const auto& count = swap.primaryMatchCount;
            for (const auto& [x, y] : PAIRS) {
                // The counts leave out the piece itself, hence the + 1. With a minimum length of
                // three, two matches left and none right give 2 + 0 + 1 = 3 and both are listed;
                // one up and none down give 2, and that axis is skipped.
                if (count[static_cast<size_t>(x)] + count[static_cast<size_t>(y)] + 1 >=
                    MatchingMesh::MIN_BLOB_LENGTH) {
                    walk(list, swap.primaryVertexID, x, count[static_cast<size_t>(x)]);
                    walk(list, swap.primaryVertexID, y, count[static_cast<size_t>(y)]);
                }
            }
        }
        if (swap.secondaryBlobCount > 0) {
            const auto& count = swap.secondaryMatchCount;
            for (const auto& [x, y] : PAIRS) {
                if (count[static_cast<size_t>(x)] + count[static_cast<size_t>(y)] + 1 >=
                    MatchingMesh::MIN_BLOB_LENGTH) {
                    // The neighbour's own id goes in ahead of each of its lines, so it appears
                    // twice if both axes match. The selected piece's own id is not added in the
                    // branch above.
                    list.push_back(swap.secondaryObjectID);
                    walk(list, swap.secondaryVertexID, x, count[static_cast<size_t>(x)]);
                    walk(list, swap.secondaryVertexID, y, count[static_cast<size_t>(y)]);
                }
            }
        }
    }
}

// Offsets are (column, row) with rows growing upward, the same sense GetDirectionFromSwapLocations
// uses. An unknown direction gives no offset.
CellIndex BoardManagerStateBasic::GetVectorForDirection(int32_t dir) {
    switch (dir) {
    case MatchingMesh::LEFT:
        return {-1, 0};
    case MatchingMesh::RIGHT:
        return {1, 0};
    case MatchingMesh::UP:
        return {0, 1};
    case MatchingMesh::DOWN:
        return {0, -1};
    default:
        return {0, 0};
    }
}

// The pair stays stored until it is overwritten by another call or by a swap message.
void BoardManagerStateBasic::SetSwap(const BoardPoint& start, const BoardPoint& end) {
    if (!mSwapLocationsIndices) {
        mSwapLocationsIndices.emplace();
    }
    (*mSwapLocationsIndices)[0] = start;
    (*mSwapLocationsIndices)[1] = end;
}

// Compares whole cells, and a difference in rows outweighs one in columns: from (2, 3) to (5, 4)
// is UP. Distance plays no part, so (2, 3) to (5, 3) is simply RIGHT. The same cell twice, or no
// stored swap, gives LEFT.
int32_t BoardManagerStateBasic::GetDirectionFromSwapLocations() const {
    if (!mSwapLocationsIndices) {
        return MatchingMesh::LEFT;
    }
    const auto& [primary, secondary] = *mSwapLocationsIndices;
    const int32_t px = TruncateBoardCoordinate(primary[0]);
    const int32_t py = TruncateBoardCoordinate(primary[1]);
    const int32_t sx = TruncateBoardCoordinate(secondary[0]);
    const int32_t sy = TruncateBoardCoordinate(secondary[1]);
    if (sy > py) {
        return MatchingMesh::UP;
    }
    if (sy < py) {
        return MatchingMesh::DOWN;
    }
    return sx <= px ? MatchingMesh::LEFT : MatchingMesh::RIGHT;
}

BoardMechanic::SwapResult BoardManagerStateBasic::VerifySwapIsValid() const {
    SwapResult result;
    VerifySwapIsValid(result);
    return result;
}

// Writes over the caller's result, which lets a turn reuse one object. With no swap stored, the
// mechanic is asked about vertex NONE. Only the start point picks the vertex; the end point
// matters only through the direction.
void BoardManagerStateBasic::VerifySwapIsValid(SwapResult& result) const {
    int32_t vertex = NONE;
    if (mSwapLocationsIndices) {
        const BoardPoint& primary = (*mSwapLocationsIndices)[0];
        vertex = mBoardMesh->toVertexID(TruncateBoardCoordinate(primary[1]),
                                        TruncateBoardCoordinate(primary[0]));
    }
    mBoardMechanic->Swap(vertex, GetDirectionFromSwapLocations(), result);
    if (LogOn()) {
        const auto& c = result.primaryMatchCount;
        mLog.Log("res: blobCount=" + std::to_string(result.blobCount) +
                 " primaryCount=" + std::to_string(result.primaryBlobCount) +
                 "secCount=" + std::to_string(result.secondaryBlobCount) + " matches: {" +
                 std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]) +
                 ", " + std::to_string(c[3]) + "}");
    }
}

// Packs loose values into a result by position. Many neighbouring parameters are plain int32_t, so
// two exchanged arguments would still compile.
BoardMechanic::SwapResult BoardManagerStateBasic::SetSwapResult(
    int32_t primaryVertexID, int32_t secondaryVertexID, int32_t primaryToSecondaryDirection,
    int32_t secondaryToPrimaryDirection, int32_t primaryObjectID, int32_t secondaryObjectID,
    const MatchingMesh::MatchCount& primaryMatchCount,
    const MatchingMesh::MatchCount& secondaryMatchCount, int32_t primaryBlobCount,
    int32_t secondaryBlobCount, int32_t blobCount, std::vector<Move> moves) {
    SwapResult result;
    result.primaryVertexID = primaryVertexID;
    result.secondaryVertexID = secondaryVertexID;
    result.primaryToSecondaryDirection = primaryToSecondaryDirection;
    result.secondaryToPrimaryDirection = secondaryToPrimaryDirection;
    result.primaryObjectID = primaryObjectID;
    result.secondaryObjectID = secondaryObjectID;
    result.primaryMatchCount = primaryMatchCount;
    result.secondaryMatchCount = secondaryMatchCount;
    result.primaryBlobCount = primaryBlobCount;
    result.secondaryBlobCount = secondaryBlobCount;
    result.blobCount = blobCount;
    result.moves = std::move(moves);
    return result;
}

// Adds one shuffle packet when the mesh counts no pre-blobs; otherwise leaves both board and list
// alone.
void BoardManagerStateBasic::ShuffleIfNeeded(BoardPacketList& packet_list,
                                             GameConverter& converter) {
    if (mBoardMesh->GetPreBlobCount() == 0) {
        Shuffle(packet_list, converter);
    }
}

// Replaces the pieces and appends one packet with the shuffle's data and the resulting board. It
// does not clear lines the new layout may contain; that is left to the caller, as ShuffleBoard
// shows.
void BoardManagerStateBasic::Shuffle(BoardPacketList& packet_list, GameConverter& converter) {
    // After the annihilation every cell counts as vacated, so the fill forces nothing.
    BoardMechanic::FillResult shuffle = mBoardMechanic->Shuffle(mFillTypes);
    // Applied before the snapshot below, which copies the mesh as it is at that moment.
    mBoardMesh->ApplyMoves(shuffle.moves);
    // Cages are remembered by piece id, and the caged pieces went with the old layout, so a kept
    // id could mark an unrelated piece later.
    mCagedObjectIDs.clear();
    mUncagedObjectIDs.clear();
    Packet packet = TakePacket();
    packet.UpdatePacketWithShuffleData(shuffle, converter);
    packet.mNewBoardMessage = CreateNewBoardFromCurrentBoardMesh();
    AddPacket(packet_list, std::move(packet));
}

BoardPacketList BoardManagerStateBasic::ShuffleBoard() {
    BoardPacketList packets;
    Shuffle(packets, *mConverter);
    // The lines the shuffle made are cleared out of sight: only the final board is shown.
    BoardPacketList dropped;
    ClearMatches(dropped, *mConverter, mFillTypes);
    RecyclePackets(dropped);
    if (!packets.empty()) {
        // Shuffle put a snapshot from before the clearing into this packet, so it is exchanged for
        // one of the settled board.
        packets.front().mNewBoardMessage = CreateNewBoardFromCurrentBoardMesh();
    }
    return packets;
}

// Keeps the piece's id and returns it. The vertex range is tested before occupancy, so the
// occupancy lookup gets only a valid vertex. Cage sets are not touched.
int32_t BoardManagerStateBasic::ChangeObjectAtVertex(int32_t vertex, int32_t type) {
    MatchingMesh& mesh = *mBoardMesh;
    if (!mesh.validVertexID(vertex) || !mesh.isOccupied(vertex) || !IsKnownType(type)) {
        engine::DebugLog::LogWarning("ChangeObjectAtVertex: no piece on vertex " +
                                     std::to_string(vertex) + " or unknown type " +
                                     std::to_string(type));
        return NONE;
    }
    // The piece is off the board while its type changes, so a standing piece never changes type
    // under the mesh.
    const int32_t object = mesh.RemoveObjectAtVertex(vertex);
    mesh.SetObjectType(object, type);
    mesh.InsertObjectAtVertex(object, vertex);
    return object;
}

// All or nothing: every cell is checked before the first one changes. Lines in the given board are
// not cleared here, so they stay as supplied.
BoardPacketList BoardManagerStateBasic::ChangeFullBoard(const BoardDataArray& new_board) {
    const MatchingMesh& mesh = *mBoardMesh;
    bool valid = new_board.Rows() == mesh.rowCount && new_board.Columns() == mesh.columnCount &&
                 new_board.IsComplete();
    // Testing valid in both loops stops at the first bad cell and also keeps At from being called
    // when the sizes differ or the board is incomplete.
    for (int32_t row = 0; valid && row < mesh.rowCount; ++row) {
        for (int32_t column = 0; valid && column < mesh.columnCount; ++column) {
            valid = IsKnownType(new_board.At(row, column).type);
        }
    }
    if (!valid) {
        engine::DebugLog::LogError(
            "ChangeFullBoard: the board is not a complete " + std::to_string(mesh.columnCount) +
            " x " + std::to_string(mesh.rowCount) + " board of known types; board left as it is");
        return {};
    }
    // Retyped pieces keep their ids, so without this the new board would inherit the old cages.
    mCagedObjectIDs.clear();
    mUncagedObjectIDs.clear();
    for (int32_t row = 0; row < mesh.rowCount; ++row) {
        for (int32_t column = 0; column < mesh.columnCount; ++column) {
            ChangeObjectAtVertex(mesh.toVertexID(row, column),
                                 static_cast<int32_t>(new_board.At(row, column).type));
        }
    }
    BoardPacketList packets(1);
    packets.front().mNewBoardMessage = CreateNewBoardFromCurrentBoardMesh();
    return packets;
}

// Returns one packet with a snapshot even when the cell or type is refused; the snapshot then
// shows the board unchanged. A caged piece keeps its place in the cage set.
BoardPacketList BoardManagerStateBasic::ChangeTypeAtIndex(const CellIndex& indices, int32_t type) {
    const int32_t vertex = mConverter->CellToVertex(indices);
    if (vertex != NONE) {
        ChangeObjectAtVertex(vertex, type);
    }
    BoardPacketList packets(1);
    packets.front().mNewBoardMessage = CreateNewBoardFromCurrentBoardMesh();
    return packets;
}

// Records are applied in order, so for a repeated cell the last accepted one decides. Records
// without a cell, or off the board, are skipped, and a single snapshot at the end covers them all.
BoardPacketList BoardManagerStateBasic::ChangeTypeAtIndices(const std::vector<BoardData>& data) {
    for (const BoardData& record : data) {
        if (!record.indices) {
            continue;
        }
        const int32_t vertex = mConverter->CellToVertex(*record.indices);
        if (vertex != NONE) {
            ChangeObjectAtVertex(vertex, static_cast<int32_t>(record.type));
        }
    }
    BoardPacketList packets(1);
    packets.front().mNewBoardMessage = CreateNewBoardFromCurrentBoardMesh();
    return packets;
}

// Copies the mesh into a shared snapshot, reusing pool slots where possible. mLastSnapshot also
// holds the latest one, so its count is at least 2 and it is not overwritten by the next call.
// With no other holders, two slots simply take turns: the third call reuses the first slot.
BoardManagerStateBasic::Snapshot BoardManagerStateBasic::CreateNewBoardFromCurrentBoardMesh() {
    mBoardWidth = static_cast<uint32_t>(mBoardMesh->columnCount);
    mBoardHeight = static_cast<uint32_t>(mBoardMesh->rowCount);
    // A kept snapshot that only the pool still holds can be written over: nobody can see it
    // change. Otherwise the oldest slot takes a fresh one and lets its holders keep theirs.
    std::shared_ptr<BoardMessageCreateNewBoard>* slot = nullptr;
    for (auto& kept : mSnapshotPool) {
        if (kept && kept.use_count() == 1) {
            slot = &kept;
            break;
        }
    }
    if (slot) {
        BoardMessageCreateNewBoard& snapshot = **slot;
        snapshot.mBoardWidth = mBoardWidth;
        snapshot.mBoardHeight = mBoardHeight;
        snapshot.mTypeLayoutArray = mBoardMesh->Board();
    } else {
        if (mSnapshotPool.size() < SNAPSHOTS_KEPT) {
            slot = &mSnapshotPool.emplace_back();
        } else {
            // Reached only with a full pool whose snapshots are all held elsewhere. The index goes
            // round in a ring: after slot 31 of 32 comes (31 + 1) % 32 = 0.
            slot = &mSnapshotPool[mNextSnapshotSlot];
            mNextSnapshotSlot = (mNextSnapshotSlot + 1) % mSnapshotPool.size();
        }
        *slot = std::make_shared<BoardMessageCreateNewBoard>(mBoardWidth, mBoardHeight,
                                                             mBoardMesh->Board());
    }
    mLastSnapshot = *slot;
    // Points into the snapshot stored just above, so it stays valid until the next call replaces
    // mLastSnapshot; both must change together.
    mTypeLayoutArray = &mLastSnapshot->mTypeLayoutArray;
    return mLastSnapshot;
}
