// The turn pipeline of the board state: swaps, removals, falls, fills, cascades, booster
// removals, the finish line and the boss's cages.
#include "board/BoardCoordinates.h"
#include "board/BoardManagerStateBasic.h"
#include "board/GridTypeList.h"
#include "engine/DebugLog.h"

#include <algorithm>
#include <bit>
#include <string>
#include <string_view>

namespace {
// The type's number is the index into the table, so a name's place in the list matters: 6 gives
// BOSS_SPECIAL_WHITE, while -1 and 9 lie outside the nine entries and give UNKNOWN.
std::string_view GridTypeName(int32_t type) {
    constexpr std::array<std::string_view, 9> NAMES = {"YELLOW",
                                                       "BLUE",
                                                       "RED",
                                                       "GREEN",
                                                       "GREY",
                                                       "CYAN",
                                                       "BOSS_SPECIAL_WHITE",
                                                       "BOSS_SPECIAL_MAGENTA",
                                                       "BOSS_SPECIAL_BLACK"};
    if (type < 0 || type >= static_cast<int32_t>(NAMES.size())) {
        return "UNKNOWN";
    }
    return NAMES[static_cast<size_t>(type)];
}
} // namespace

BoardPacketList BoardManagerStateBasic::DoSwap() {
    BoardPacketList packets;
    DoSwap(packets);
    return packets;
}

// Runs the swap held in mSwap and writes its steps into packets, after recycling what the list
// held. A swap with a blobCount of 0 is not applied, but ClearMatches still runs on the board as
// it stands.
void BoardManagerStateBasic::DoSwap(BoardPacketList& packets) {
    ++counter;
    RecyclePackets(packets);
    VerifySwapIsValid(mSwap);
    if (mSwap.blobCount > 0) {
        Packet packet = TakePacket();
        bool needsNewUncaged = false;
        // The packet keeps the swap; the removal reads it from there.
        HandleSwapInteraction(mSwap, packet);
        // The order is fixed: the removal looks at the cells the pieces have just moved to, the
        // fall needs the gaps it leaves, and the fill needs the cells that are still empty after
        // the fall.
        HandleRemoveBlobs(packet.mSwapResult, packet);
        HandleFall(packet, packets, needsNewUncaged);
        HandleFill(packet, needsNewUncaged);
        AddPacket(packets, std::move(packet));
    }
    ClearMatches(packets, *mConverter, mFillTypes);
    ShowFinalBoardFirst(packets);
}

// A pooled packet was either cleared by RecyclePackets or handed back unwritten by ClearMatches,
// so it is not reset here.
BoardMessageSwapResponsePacket BoardManagerStateBasic::TakePacket() {
    if (mSparePackets.empty()) {
        return Packet{};
    }
    Packet packet = std::move(mSparePackets.back());
    mSparePackets.pop_back();
    return packet;
}

void BoardManagerStateBasic::RecyclePackets(BoardPacketList& packets) {
    for (Packet& packet : packets) {
        // Lets go of the packet's snapshot too, so the pool can write it again.
        packet.Clear();
    }
    // A packet is large to move: hand the whole list over when nothing else is kept.
    if (mSparePackets.empty()) {
        // The pool is empty at this point, so the exchange also leaves packets empty, as clear()
        // does on the other path.
        mSparePackets.swap(packets);
        return;
    }
    for (Packet& packet : packets) {
        mSparePackets.push_back(std::move(packet));
    }
    packets.clear();
}

// Must run after the last packet is added. With packets A, B and C, A gets C's snapshot, so the
// first packet alone already tells how the whole chain ends.
void BoardManagerStateBasic::ShowFinalBoardFirst(BoardPacketList& packets) {
    if (packets.empty()) {
        return;
    }
    // Every operation ends with the fill or cascade that wrote the last packet's snapshot, so
    // that snapshot already shows the final board; snapshots are never changed once taken.
    Snapshot final = packets.back().mNewBoardMessage;
    packets.front().mNewBoardMessage = final ? final : CreateNewBoardFromCurrentBoardMesh();
}

void BoardManagerStateBasic::AddPacket(BoardPacketList& packets, Packet&& packet) {
    // Most operations end with a few packets: take room for them once.
    if (packets.capacity() == 0) {
        packets.reserve(PACKETS_RESERVED);
    }
    packets.push_back(std::move(packet));
}

// The converter is updated twice: once while both pieces still stand on their old cells, and once
// after the moves, together with those the mesh rejected.
void BoardManagerStateBasic::HandleSwapInteraction(const SwapResult& swap_result, Packet& packet) {
    mConverter->UpdateAfterSwapBeforeApply(swap_result);
    packet.UpdatePacketWithSwapData(swap_result, *mConverter);
    const SwapResult& swap = packet.mSwapResult;
    const std::vector<Move> rejected = mBoardMesh->ApplyMoves(swap.moves);
    for (const Move& move : rejected) {
        mLog.Log("ERROR ~ Invalid move! " + MatchingMesh::MoveToString(move));
    }
    mConverter->UpdateAfterSwapAfterApply(swap, rejected);
}

// Clears the blobs at the swap's end cells into the shared mRemoval. Activated pieces are uncaged
// before the converter and packet updates, so both run with those pieces already changed to the
// boss's type.
void BoardManagerStateBasic::HandleRemoveBlobs(const SwapResult& swap_result, Packet& packet) {
    // The mechanic walks the moves' end cells: the player's piece first, then the other one.
    mBoardMechanic->RemoveBlobs(swap_result.moves, mRemoval);
    for (int32_t object : mRemoval.adjacentRemovalActivatedObjectIDs) {
        UncageObject(object);
    }
    mConverter->UpdateAfterRemove(mRemoval, {});
    packet.UpdatePacketWithRemoveData(mRemoval, *mConverter, {});
}

// The moves must come from a Fall computed on the present board, because they name the cells the
// pieces stand on now.
void BoardManagerStateBasic::ApplyFall(BoardMechanic::FallResult& fall) {
    mConverter->UpdateAfterFallBeforeApply(fall);
    mBoardMesh->ApplyMoves(fall.moves);
    mConverter->UpdateAfterFallAfterApply(fall);
}

// Returns false without a finish line check when nothing moves. Otherwise it alternates checks
// with removals and further falls until no uncaged piece has arrived. The flag is only ever raised
// here, so callers start it at false.
bool BoardManagerStateBasic::HandleFall(Packet& packet, BoardPacketList& packet_list,
                                        bool& needs_new_uncaged) {
    mBoardMechanic->Fall(MatchingMesh::DOWN, mFall);
    if (mFall.moves.empty()) {
        return false;
    }
    ApplyFall(mFall);
    packet.UpdatePacketWithFallData(mFall, *mConverter);
    while (true) {
        const std::vector<Move> reached =
            CheckUncagesForFinishLine(packet, packet_list, MatchingMesh::DOWN);
        if (reached.empty()) {
            return true;
        }
        needs_new_uncaged = true;
        HandleRemoveAndFall(packet, packet.mNewBoardMessage, reached);
    }
}

// Takes each arrived piece off the mesh and returns the removals, which HandleRemoveAndFall then
// records. The arrived ids are copied out first, so mUncagedObjectIDs is not changed while it is
// being walked.
std::vector<BoardMechanic::Move>
BoardManagerStateBasic::CheckUncagesForFinishLine(Packet& packet, BoardPacketList& packet_list,
                                                  int32_t fall_direction) {
    std::vector<Move> removals;
    mLog.Log("CheckUncagesForFinishLine");
    if (mUncagedObjectIDs.empty()) {
        return removals;
    }
    // Decided against the fall just written, before any packet is closed.
    std::vector<int32_t> arrived;
    for (int32_t object : mUncagedObjectIDs) {
        if (LogOn()) {
            mLog.Log("Checking uncaged object " + std::to_string(object));
        }
        // The fall result lists only pieces that moved onto the edge; the second test also finds
        // one that already stood there while others fell.
        if (packet.mFallResult.sensitiveObjectIDsAtBoundary.contains(object) ||
            mBoardMechanic->IsUncagedObjectOnBoundary(object, fall_direction)) {
            arrived.push_back(object);
        }
    }
    for (int32_t object : arrived) {
        // Closes the step so far and continues in a fresh packet through the caller's reference.
        // Two arrivals close two packets, and the caller goes on with a third.
        AddPacket(packet_list, std::move(packet));
        packet = TakePacket();
        if (LogOn()) {
            mLog.Log("Uncaged object " + std::to_string(object) + " is at the boundary");
        }
        const std::vector<Move> removal = UncagedObjectFinishLineReached(object, packet);
        removals.insert(removals.end(), removal.begin(), removal.end());
    }
    for (int32_t object : arrived) {
        mUncagedObjectIDs.erase(object);
    }
    return removals;
}

std::vector<BoardMechanic::Move>
BoardManagerStateBasic::UncagedObjectFinishLineReached(int32_t objectID, Packet&) {
    mLog.Log("Uncaged object reached the bottom.");
    const int32_t vertex = mConverter->ConvertObjectToVertex(objectID);
    if (vertex == NONE) {
        return {};
    }
    const int32_t removed = mBoardMesh->RemoveObjectAtVertex(vertex);
    if (removed != objectID) {
        return {};
    }
    // An end vertex of NONE marks a removal, and the start vertex keeps the cell the piece left,
    // which the search for activated neighbours needs.
    return {Move{objectID, vertex, NONE}};
}

// Expects pieces that are already off the mesh. It records them, opens the cages beside their
// cells and lets the board drop into the gaps. When nothing falls, message keeps the value it had.
void BoardManagerStateBasic::HandleRemoveAndFall(Packet& packet, Snapshot& message,
                                                 const std::vector<Move>& moves) {
    if (LogOn()) {
        for (const Move& move : moves) {
            mLog.Log("Move:" + std::to_string(move.objectID) + "  " +
                     std::to_string(move.startVertexID) + "  " + std::to_string(move.endVertexID));
        }
    }
    RemoveResult removal;
    removal.moves = moves;
    // Asked before the fall, since it looks at the cells around each gap and the fall can bring
    // other pieces there.
    removal.adjacentRemovalActivatedObjectIDs =
        mBoardMechanic->UpdateForAdjacentRemovalSensitiveObjects(moves);
    packet.UpdatePacketWithRemoveData(removal, *mConverter, {});
    for (int32_t object : removal.adjacentRemovalActivatedObjectIDs) {
        UncageObject(object);
    }
    mConverter->UpdateAfterRemove(removal, {});
    BoardMechanic::FallResult fall = mBoardMechanic->Fall(MatchingMesh::DOWN);
    if (!fall.moves.empty()) {
        ApplyFall(fall);
        packet.UpdatePacketWithFallData(fall, *mConverter);
        message = CreateNewBoardFromCurrentBoardMesh();
    }
}

// Fill only chooses the pieces; they reach the board through ApplyMoves. The snapshot is taken
// even when nothing was filled.
bool BoardManagerStateBasic::HandleFill(Packet& packet, bool& needs_new_uncaged) {
    mBoardMechanic->Fill(mFillTypes, true, mFill);
    const bool filled = !mFill.moves.empty();
    if (filled) {
        mConverter->UpdateAfterFillBeforeApply(mFill);
        mBoardMesh->ApplyMoves(mFill.moves);
        // A goal of 3 with 2 created allows one more boss piece; the count then equals the goal
        // and later fills add none. This has to follow ApplyMoves, as UncageObject gives up on a
        // piece without a vertex.
        if (needs_new_uncaged && mNumCageablesCreated != mNumCageablesGoal) {
            UncageObject(mConverter->GetRandomObjectIDAtFillBoundary(mFill.moves));
            ++mNumCageablesCreated;
        }
        mConverter->UpdateAfterFillAfterApply(mFill);
        packet.UpdatePacketWithFillData(mFill, *mConverter);
    }
    packet.mNewBoardMessage = CreateNewBoardFromCurrentBoardMesh();
    return filled;
}

// Adds one packet for each removal. The pattern is read again every round because a fill can form
// new lines.
bool BoardManagerStateBasic::ClearMatches(BoardPacketList& packet_list, GameConverter& converter,
                                          std::span<const GridType> acceptableTypes) {
    int32_t cleared = 0;
    // A board without a line has no match to clear: most turns end here.
    while (mBoardMesh->Pattern().BlobVertices() != 0) {
        Packet packet = TakePacket();
        if (!ClearMatch(packet, packet_list, converter, acceptableTypes)) {
            // Left as it was taken.
            mSparePackets.push_back(std::move(packet));
            break;
        }
        AddPacket(packet_list, std::move(packet));
        ++cleared;
    }
    if (LogOn()) {
        mLog.Log("Total moves to clear all known matches: " + std::to_string(cleared));
    }
    return true;
}

// Does one removal with its fall and fill, then returns, because the lines read at the start no
// longer fit the changed board. On false the packet has not been written.
bool BoardManagerStateBasic::ClearMatch(Packet& out_packet, BoardPacketList& packet_list,
                                        GameConverter& converter, std::span<const GridType>) {
    MatchingMesh& mesh = *mBoardMesh;
    // Only vertices that stand in a line can yield a removal; visit those in id order.
    for (uint64_t lines = mesh.Pattern().BlobVertices(); lines != 0; lines &= lines - 1) {
        // The lowest set bit is the vertex, and the loop step clears it: with bits 2 and 4 set,
        // vertex 2 is tried first, then 4.
        const auto vertex = static_cast<int32_t>(std::countr_zero(lines));
        bool needsNewUncaged = false;
        mBoardMechanic->RemoveBlobs(vertex, mRemoval);
        if (mRemoval.moves.empty()) {
            continue;
        }
        for (int32_t object : mRemoval.adjacentRemovalActivatedObjectIDs) {
            UncageObject(object);
            // Covers the case where UncageObject returned early because the piece has no vertex
            // and so did not erase the id itself.
            mCagedObjectIDs.erase(object);
        }
        converter.UpdateAfterRemove(mRemoval, {});
        out_packet.UpdatePacketWithRemoveData(mRemoval, converter, {});
        HandleFall(out_packet, packet_list, needsNewUncaged);
        HandleFill(out_packet, needsNewUncaged);
        // A removal always leaves cells to fill, so this packet is the pass's cascade.
        out_packet.mIsIndirectMatch = true;
        // Vertices are numbered row by row: with 8 columns, vertex 19 becomes {3, 2}, the column
        // first.
        out_packet.mBoardIndex = {vertex % mesh.columnCount, vertex / mesh.columnCount};
        // The fill has just taken the snapshot of this very board.
        if (!out_packet.mNewBoardMessage) {
            out_packet.mNewBoardMessage = CreateNewBoardFromCurrentBoardMesh();
        }
        return true;
    }
    return false;
}

BoardPacketList BoardManagerStateBasic::RemoveIndices(const std::vector<BoardPoint>& indices) {
    BoardPacketList packets;
    RemoveIndices(indices, packets);
    return packets;
}

// Turns points into removal moves, skipping those off the board or on empty cells, then runs the
// same fall, fill and cascade as a swap. Without a usable point only the cascade runs.
void BoardManagerStateBasic::RemoveIndices(const std::vector<BoardPoint>& indices,
                                           BoardPacketList& packets) {
    RecyclePackets(packets);
    const MatchingMesh& mesh = *mBoardMesh;
    std::vector<Move> moves;
    for (const BoardPoint& point : indices) {
        const int32_t vertex =
            mesh.toVertexID(TruncateBoardCoordinate(point[1]), TruncateBoardCoordinate(point[0]));
        if (vertex == NONE || !mesh.isOccupied(vertex)) {
            continue;
        }
        // A cell listed twice is removed once: every removed piece must leave exactly one gap.
        const bool listed = std::any_of(moves.begin(), moves.end(), [vertex](const Move& move) {
            return move.startVertexID == vertex;
        });
        if (!listed) {
            moves.push_back(
                Move{mesh.matchingVertices[static_cast<size_t>(vertex)].objectID, vertex, NONE});
        }
    }
    if (!moves.empty()) {
        bool needsNewUncaged = false;
        Packet packet = TakePacket();
        HandleRemoveIndices(moves, packet, needsNewUncaged);
        HandleFall(packet, packets, needsNewUncaged);
        HandleFill(packet, needsNewUncaged);
        AddPacket(packets, std::move(packet));
    }
    ClearMatches(packets, *mConverter, mFillTypes);
    ShowFinalBoardFirst(packets);
}

// Changes the caller's list in place: for pieces 4, 7 and 9 with 7 caged, moves keeps 4 and 9 and
// the result is {7}.
ObjectIDSet BoardManagerStateBasic::UpdateForCagedObjectInMoves(std::vector<Move>& moves) const {
    ObjectIDSet caged;
    std::erase_if(moves, [&](const Move& move) {
        if (mCagedObjectIDs.contains(move.objectID)) {
            caged.insert(move.objectID);
            return true;
        }
        return false;
    });
    return caged;
}

// A direct hit on a caged piece opens the cage and leaves the piece on its cell. Cages merely next
// to a removed piece stay shut, because the activated ids come from the listed moves alone.
void BoardManagerStateBasic::HandleRemoveIndices(std::vector<Move>& moves, Packet& packet,
                                                 bool& needs_new_uncaged) {
    RemoveResult removal;
    removal.adjacentRemovalActivatedObjectIDs = UpdateForCagedObjectInMoves(moves);
    removal.moves = moves;
    // Written while the pieces are still on their cells, so the step shows their types.
    packet.UpdatePacketWithRemoveData(removal, *mConverter, {});
    std::vector<int32_t> removedObjects;
    removedObjects.reserve(removal.moves.size());
    for (const Move& move : removal.moves) {
        if (mUncagedObjectIDs.contains(move.objectID) || mCagedObjectIDs.contains(move.objectID)) {
            // Losing a boss piece here lets the following HandleFill create a replacement, as long
            // as the goal leaves room for one.
            needs_new_uncaged = true;
        }
        removedObjects.push_back(move.objectID);
        mBoardMesh->RemoveObjectAtVertex(move.startVertexID);
    }
    HandleAdjacencyFromRemoveResult(removal, packet, removedObjects);
    mConverter->UpdateAfterRemove(removal, removedObjects);
}

void BoardManagerStateBasic::HandleAdjacencyFromRemoveResult(
    const RemoveResult& removeResult, Packet&,
    const std::vector<int32_t>& objs_removed_from_cages) {
    for (int32_t object : removeResult.adjacentRemovalActivatedObjectIDs) {
        if (std::find(objs_removed_from_cages.begin(), objs_removed_from_cages.end(), object) !=
            objs_removed_from_cages.end()) {
            continue;
        }
        UncageObject(object);
        mCagedObjectIDs.erase(object);
    }
}

// The three marks mean that the piece cannot be swapped, that it is reported when a neighbour is
// removed, and that it stays put while others fall past it. SetCage drops its uncaged entry, not
// this method.
void BoardManagerStateBasic::CageObject(int32_t objectID) {
    if (mConverter->ConvertObjectToVertex(objectID) == NONE) {
        mLog.Log("CageObject: the object is not on the board");
        return;
    }
    mCagedObjectIDs.insert(objectID);
    mBoardMechanic->ObjectIdentifiesAsSwapDisabled(objectID);
    mBoardMechanic->ObjectIdentifiesAsAdjacentRemovalSensitive(objectID);
    mBoardMechanic->ObjectIdentifiesAsFallTunnel(objectID);
}

// Reverses the marks of CageObject, gives the piece the boss's type and tracks it for the finish
// line. HandleFill and InitiateBossBattle also call it on pieces that had no cage, so
// mBossSpecialType must be set beforehand.
void BoardManagerStateBasic::UncageObject(int32_t objectID) {
    const int32_t vertex = mConverter->ConvertObjectToVertex(objectID);
    if (vertex == NONE) {
        mLog.Log("UncageObject: the object is not on the board");
        return;
    }
    mCagedObjectIDs.erase(objectID);
    mBoardMechanic->ObjectWantsThatSwappitySwap(objectID);
    mBoardMechanic->ObjectDontCareAboutNoAdjacentRemoval(objectID);
    mBoardMechanic->ObjectHasGivenUpThatFallTunnelLife(objectID);
    ChangeObjectAtVertex(vertex, static_cast<int32_t>(mBossSpecialType));
    mUncagedObjectIDs.insert(objectID);
    mBoardMechanic->ObjectIdentifiesAsFallBoundarySensitive(objectID);
}

// The id is checked before any change, so a cell without a valid piece returns false and leaves
// is_caged and both sets alone.
bool BoardManagerStateBasic::SetCage(const CellIndex& indices) {
    const int32_t object = mConverter->ConvertIndicesListToObject({indices[0], indices[1]});
    if (!mBoardMesh->validObjectID(object)) {
        return false;
    }
    is_caged = true;
    CageObject(object);
    mUncagedObjectIDs.erase(object);
    return true;
}

bool BoardManagerStateBasic::IsPossibleToThrowCage(
    std::vector<CellIndex>& uncaged_index_list) const {
    // Cleared ahead of the test, so a false return leaves an empty list rather than cells from an
    // earlier call.
    uncaged_index_list.clear();
    if (mUncagedObjectIDs.empty()) {
        return false;
    }
    for (int32_t object : mUncagedObjectIDs) {
        uncaged_index_list.push_back(
            mConverter->VertexToCell(mConverter->ConvertObjectToVertex(object)));
    }
    return true;
}

// Checks the type and start cell before clearing anything, so unusable data gives an empty list
// and keeps the present state. On success the single packet shows the board with the first boss
// piece on it.
BoardPacketList BoardManagerStateBasic::InitializeBoardForBoss(int32_t,
                                                               const BossLevelData& bossData) {
    const bool knownType = bossData.typeToCage >= 0 &&
                           bossData.typeToCage < static_cast<int32_t>(GridType::MAX_GRID_TYPES);
    const int32_t start = mConverter->CellToVertex(bossData.cageStartPosition);
    if (!knownType || start == NONE || !mBoardMesh->isOccupied(start)) {
        engine::DebugLog::LogError(
            "InitializeBossBattle: type " + std::to_string(bossData.typeToCage) +
            " or start cell (" + std::to_string(bossData.cageStartPosition[0]) + ", " +
            std::to_string(bossData.cageStartPosition[1]) + ") is not usable; battle not set up");
        return {};
    }
    mCagedObjectIDs.clear();
    mUncagedObjectIDs.clear();
    // Marks are kept by object id, so those of an earlier battle would otherwise stay on pieces of
    // this one.
    mBoardMechanic->Clear();
    InitiateBossBattle(bossData);
    BoardPacketList packets(1);
    packets.front().mNewBoardMessage = CreateNewBoardFromCurrentBoardMesh();
    return packets;
}

// The cast to GridType relies on the range check in InitializeBoardForBoss. The type is stored
// before UncageObject, which reads it to change the start piece.
void BoardManagerStateBasic::InitiateBossBattle(const BossLevelData& bossData) {
    mConverter->mNeedsNewUncaged = GameConverter::sMAX_CAGEABLES_ON_BOARD;
    mNumCageablesCreated = 0;
    mNumCageablesGoal = bossData.cagedGoalCount;
    mIsBossTutorial = bossData.isTutorialRequest;
    mSwapPositionToRemoveCage = bossData.swapToBreakCage;
    mSwapPositionToDropCageable = bossData.swapToDropAnimal;
    mBossSpecialType = static_cast<GridType>(bossData.typeToCage);
    engine::DebugLog::Log("special_type = " + std::string(GridTypeName(bossData.typeToCage)));
    UncageObject(mConverter->ConvertIndicesListToObject(
        {bossData.cageStartPosition[0], bossData.cageStartPosition[1]}));
    // The start piece counts as the first one: with a goal of 3, HandleFill creates two more.
    mNumCageablesCreated = 1;
}
