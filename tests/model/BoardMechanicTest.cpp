/*
 * Checks the rules that move pieces on the matching mesh, the converter between cells, vertices,
 * objects and types, and the record that carries extra data about a board update. Fall, Fill and
 * Swap describe their result as a list of moves, which the tests compare number by number and, for
 * falls and fills, then apply to the mesh. On the 7 x 7 boards a vertex id is x + 7*y with row 0
 * at the bottom, and a drawn piece has the id of its vertex.
 */
#include "board/BoardMechanic.h"
#include "MeshBoards.h"
#include "board/BoardUpdateInformation.h"
#include "board/GameConverter.h"
#include "board/GridTypeList.h"
#include "engine/Random.h"

#include <gtest/gtest.h>

namespace {

using Move = MatchingMesh::Move;

// Pieces of the drawn meshes are object = vertex id, so moves can be written out in full.
struct FallCase {
    const char* name;
    std::vector<std::string> board; // top row first
    // Object ids that stay where they are while other pieces fall past them.
    std::vector<int32_t> tunnels;
    // Object ids that the fall reports once they come to rest on the bottom row.
    std::vector<int32_t> sensitive;
    // A move is the object, the vertex it leaves and the vertex it reaches.
    std::vector<Move> moves;
    // Vertices still vacant after the fall, column by column from the left and upwards within a
    // column.
    std::vector<int32_t> finalEmpty;
    std::vector<int32_t> tunnelVertices;
    std::vector<int32_t> sensitiveAtBoundary;
};

TEST(BoardMechanicFall, TableOfColumns) {
    // In the first case column 0 holds pieces on 0, 14 and 21, so 14 drops to 7 and 21 to 14;
    // object 14 is sensitive but stops in row 1 and is not reported. In the second case object 7
    // keeps its cell, object 14 passes it and lands on vertex 0, and so it is reported.
    const FallCase cases[] = {
        {"gaps close from the bottom; free cells run column by column",
         {".......", ".......", ".......", "Y.B....", "B.R....", "..G....", "R.Y...."},
         {},
         {14},
         {{14, 14, 7}, {21, 21, 14}},
         {21, 28, 35, 42, 1,  8,  15, 22, 29, 36, 43, 30, 37, 44, 3, 10, 17, 24, 31, 38, 45,
          4,  11, 18, 25, 32, 39, 46, 5,  12, 19, 26, 33, 40, 47, 6, 13, 20, 27, 34, 41, 48},
         {},
         {}},
        {"a tunnel keeps its cell and the piece above falls past it",
         {".......", ".......", ".......", ".......", "Y......", "B......", "......."},
         {7},
         {14},
         {{14, 14, 0}},
         {14, 21, 28, 35, 42, 1,  8,  15, 22, 29, 36, 43, 2,  9,  16, 23,
          30, 37, 44, 3,  10, 17, 24, 31, 38, 45, 4,  11, 18, 25, 32, 39,
          46, 5,  12, 19, 26, 33, 40, 47, 6,  13, 20, 27, 34, 41, 48},
         {7},
         {14}},
        {"full columns do not move",
         {"YBRGECY", "ECYBRGE", "RGECYBR", "YBRGECY", "ECYBRGE", "RGECYBR", "YBRGECY"},
         {},
         {},
         {},
         {},
         {},
         {}},
    };
    for (const FallCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto mesh = meshboards::MeshOf(c.board);
        BoardMechanic mechanic;
        // The marks below are set on object ids, so the mechanic needs its mesh first.
        mechanic.Initialize(*mesh);
        for (int32_t id : c.tunnels) {
            mechanic.ObjectIdentifiesAsFallTunnel(id);
        }
        for (int32_t id : c.sensitive) {
            mechanic.ObjectIdentifiesAsFallBoundarySensitive(id);
        }
        const auto fall = mechanic.Fall(MatchingMesh::DOWN);
        EXPECT_EQ(fall.moves, c.moves);
        EXPECT_EQ(fall.finalEmptyVertexIDs, c.finalEmpty);
        EXPECT_EQ(fall.tunnelVertexIDs, c.tunnelVertices);
        EXPECT_EQ(std::vector<int32_t>(fall.sensitiveObjectIDsAtBoundary.begin(),
                                       fall.sensitiveObjectIDsAtBoundary.end()),
                  c.sensitiveAtBoundary);
        // The moves are applied here to prove that the mesh accepts the list as it stands and
        // remains consistent.
        EXPECT_TRUE(mesh->ApplyMoves(fall.moves).empty());
        EXPECT_EQ(meshboards::Inconsistencies(*mesh), std::vector<std::string>{});
    }
}

TEST(BoardMechanicFill, HighestUnplacedIdsGoOnTheLowestVacantCells) {
    engine::Random::InitState(3);
    auto mesh = meshboards::MeshOf(
        {"YBRGECY", "ECYB.GE", "RGECYBR", "Y.RGECY", "ECYBRGE", "RGECYB.", ".BRGECY"});
    BoardMechanic mechanic;
    mechanic.Initialize(*mesh);
    const auto fill = mechanic.Fill(GridTypeList::NORMAL_TYPES, true);
    // The 49 vertices come with 98 objects, ids 0 to 97. The vacant cells (0,0), (6,1), (1,3) and
    // (4,5) are vertices 0, 13, 22 and 39, and they receive 97, 96, 95 and 94 in that order. NONE
    // as the start means that the piece comes from off the board.
    const std::vector<Move> expected = {{97, MatchingMesh::NONE, 0},
                                        {96, MatchingMesh::NONE, 13},
                                        {95, MatchingMesh::NONE, 22},
                                        {94, MatchingMesh::NONE, 39}};
    EXPECT_EQ(fill.moves, expected);
    for (const Move& move : fill.moves) {
        // Colours are drawn at random, so only their range is checked; they are already set on the
        // objects before the moves are applied.
        const int32_t type = mesh->matchingObjects[static_cast<size_t>(move.objectID)].type;
        EXPECT_TRUE(type >= 0 && type < 6) << type;
    }
    EXPECT_TRUE(mesh->ApplyMoves(fill.moves).empty());
    EXPECT_EQ(mesh->vertexCountUnoccupied, 0);

    EXPECT_TRUE(mechanic.Fill({}, true).moves.empty());
}

TEST(BoardMechanicSwap, ResultNamesBothPiecesAndTheirPreviews) {
    // The R at (1,1) moved up onto (1,2) completes R R R in row 2.
    auto mesh = meshboards::MeshOf(
        {"YBRGECY", "ECYBRGE", "RGECYBR", "YBRGECY", "RGRBRGE", "ERECYBR", "YBCGECY"});
    BoardMechanic mechanic;
    mechanic.Initialize(*mesh);
    const auto swap = mechanic.Swap(8, MatchingMesh::UP);
    // Primary is the vertex moved onto, here 8 + 7 = 15, and secondary the one moved from. Each
    // object is named with the vertex it would reach, so object 8 belongs to the primary side.
    EXPECT_EQ(swap.secondaryVertexID, 8);
    EXPECT_EQ(swap.primaryVertexID, 15);
    EXPECT_EQ(swap.primaryObjectID, 8);
    EXPECT_EQ(swap.secondaryObjectID, 15);
    EXPECT_EQ(swap.secondaryToPrimaryDirection, MatchingMesh::UP);
    EXPECT_EQ(swap.primaryToSecondaryDirection, MatchingMesh::DOWN);
    // The R finds one equal piece on either side in row 2, which makes the line of three; the G
    // that would go down to (1,1) finds none.
    EXPECT_EQ(swap.primaryMatchCount, (MatchingMesh::MatchCount{1, 1, 0, 0}));
    EXPECT_EQ(swap.secondaryMatchCount, (MatchingMesh::MatchCount{0, 0, 0, 0}));
    EXPECT_EQ(swap.primaryBlobCount, 1);
    EXPECT_EQ(swap.secondaryBlobCount, 0);
    EXPECT_EQ(swap.blobCount, 1);
    EXPECT_EQ(swap.moves, (std::vector<Move>{{8, 8, 15}, {15, 15, 8}}));
    // Nothing was applied.
    EXPECT_EQ(mesh->matchingVertices[8].objectID, 8);

    // The mark is on the piece being swapped with, not on the one being moved, and still blocks
    // the swap until it is lifted.
    mechanic.ObjectIdentifiesAsSwapDisabled(15);
    EXPECT_EQ(mechanic.Swap(8, MatchingMesh::UP).blobCount, 0);
    mechanic.ObjectWantsThatSwappitySwap(15);
    EXPECT_EQ(mechanic.Swap(8, MatchingMesh::UP).blobCount, 1);

    // Invalid arguments never reach the mesh's arrays.
    for (auto [vertex, direction] :
         std::vector<std::pair<int32_t, int32_t>>{{-1, 0}, {49, 0}, {3, 4}, {3, -1}}) {
        // Vertices run from 0 to 48 and directions from 0 to 3, so each pair has one value just
        // outside its range.
        const auto none = mechanic.Swap(vertex, direction);
        EXPECT_EQ(none.blobCount, 0);
        EXPECT_TRUE(none.moves.empty());
    }
    EXPECT_FALSE(mechanic.isFallBoundary(-1, MatchingMesh::DOWN));
    // Vertex 6 ends the bottom row and vertex 42 begins the top row.
    EXPECT_TRUE(mechanic.isFallBoundary(6, MatchingMesh::DOWN));
    EXPECT_TRUE(mechanic.isFallBoundary(42, MatchingMesh::UP));
    EXPECT_EQ(mechanic.GetBoundaryVertexIDs(MatchingMesh::UP),
              (std::set<int32_t>{42, 43, 44, 45, 46, 47, 48}));
    EXPECT_TRUE(mechanic.GetBoundaryVertexIDs(7).empty());
}

// Builds a converter over a mesh with one hole, at (2,0), which is vertex 2. The converter works
// on the fixture's own sets of animals and cages, so it is declared last and is destroyed before
// the things it refers to.
class Converter : public ::testing::Test {
protected:
    void SetUp() override {
        mMesh = meshboards::MeshOf(
            {"YBRGECY", "ECYBRGE", "RGECYBR", "YBRGECY", "ECYBRGE", "RGECYBR", "YB.GECY"});
        mMechanic.Initialize(*mMesh);
        mConverter = std::make_unique<GameConverter>(7, 7, *mMesh, mMechanic,
                                                     GameConverterInitializer{}, mUncaged, mCaged);
    }
    std::unique_ptr<MatchingMesh> mMesh;
    BoardMechanic mMechanic;
    ObjectIDSet mUncaged;
    ObjectIDSet mCaged;
    std::unique_ptr<GameConverter> mConverter;
};

TEST_F(Converter, CellsVerticesObjectsAndTypes) {
    using L = GameConverter::IndexList;
    // Vertex 10 is column 3 of row 1, since 3 + 7*1 = 10.
    EXPECT_EQ(mConverter->ConvertVertexToIndex(10), (L{3, 1}));
    EXPECT_EQ(mConverter->ConvertVertexToIndex(MatchingMesh::NONE), (L{-1, -1}));
    // A grid side of 0 gives the off-board pair, not a division by zero.
    EXPECT_EQ(mConverter->SquareGridVertexToIndexConverter(10, 0, 7), (L{-1, -1}));
    EXPECT_EQ(mConverter->ConvertIndicesListToVertex({3, 1}), 10);
    EXPECT_EQ(mConverter->ConvertIndicesListToVertex({7, 0}), MatchingMesh::NONE);
    EXPECT_EQ(mConverter->ConvertIndicesListToVertex({3}), MatchingMesh::NONE);
    EXPECT_EQ(mConverter->ConvertIndicesListToObject({7, 0}), -1);
    EXPECT_EQ(mConverter->ConvertIndicesListToObject({2, 0}), MatchingMesh::NONE); // empty cell
    EXPECT_EQ(mConverter->ConvertIndicesListToObject({3, 1}), 10);
    EXPECT_EQ(mConverter->ConvertObjectToIndex(10), (L{3, 1}));
    EXPECT_EQ(mConverter->ConvertObjectToIndex(60), (L{-1, -1})); // unplaced
    // An id that belongs to no object gives an empty list, whereas an existing object that is not
    // on the board gives the pair (-1,-1).
    EXPECT_EQ(mConverter->ConvertObjectToIndex(98), L{});
    EXPECT_EQ(mConverter->ConvertObjectToIndex(-5), L{});
    EXPECT_EQ(mConverter->ConvertVertexToObject(49), MatchingMesh::NONE);
    EXPECT_EQ(mConverter->ConvertObjectToVertex(-1), MatchingMesh::NONE);
    EXPECT_EQ(mConverter->ConvertVertexToType(10), 5);
    EXPECT_EQ(mConverter->ConvertVertexToType(2), -1);
    EXPECT_EQ(mConverter->ConvertVertexToType(100), -1);
}

TEST_F(Converter, RescuedPieceChoice) {
    const std::vector<Move> rows665 = {{44, -1, 44}, {45, -1, 45}, {38, -1, 38}};
    // Objects 44 and 45 both arrive in row 6, and the one listed first wins the tie.
    EXPECT_EQ(mConverter->GetObjectIDOfHighestMove(rows665), 44);
    EXPECT_EQ(mConverter->GetObjectIDOfHighestMove({}), MatchingMesh::NONE);
    // Only one of these stands on the top row, so the draw has one candidate.
    EXPECT_EQ(mConverter->GetRandomObjectIDAtFillBoundary(
                  std::vector<Move>{{38, -1, 38}, {45, -1, 45}, {31, -1, 31}}),
              45);
    // None of these reaches row 6, so the highest row present decides: 38 and 37 are both in row
    // 5, and 38 is listed first.
    EXPECT_EQ(mConverter->GetRandomObjectIDAtFillBoundary(
                  std::vector<Move>{{31, -1, 31}, {38, -1, 38}, {37, -1, 37}}),
              38);
    // Without a list, the draw is among the pieces standing on the top row, vertices 42 to 48.
    const int32_t top = mConverter->GetRandomObjectIDAtFillBoundary();
    EXPECT_TRUE(top >= 42 && top <= 48) << top;
}

TEST_F(Converter, RemovalForgetsCagesAndAnimals) {
    mUncaged = {3, 4};
    mCaged = {5, 6};
    mMechanic.ObjectIdentifiesAsFallTunnel(5);
    BoardMechanic::RemoveResult removal;
    // Object 3 is a free animal and object 5 a caged piece; 4 and 6 are not in the removal and
    // have to stay in their sets.
    removal.moves = {{3, 3, -1}, {5, 5, -1}};
    mConverter->UpdateAfterRemove(removal, {});
    EXPECT_EQ(mUncaged, (ObjectIDSet{4}));
    EXPECT_EQ(mCaged, (ObjectIDSet{6}));
    // The mark has to go with the piece, or the object would still act as a tunnel when it is
    // placed again.
    EXPECT_FALSE(mMechanic.IsFallTunnel(5));
}

} // namespace

namespace {

TEST(BoardInformation, GenericRecordNamesItsType) {
    EXPECT_EQ(BoardInformationGeneric<int>(3).mNameOfDataType, "int");
    const BoardInformationGeneric<std::vector<int32_t>> cells({1, 2});
    EXPECT_EQ(cells.mData, (std::vector<int32_t>{1, 2}));
    // Only the beginning of the name is compared, because what follows the element type can differ
    // between standard libraries.
    EXPECT_EQ(cells.mNameOfDataType.rfind("std::vector<int", 0), 0u) << cells.mNameOfDataType;
}

} // namespace
