/*
 * Drives a MatchingMesh through insertions, swaps, move lists, blob removal, snapshots and bad
 * ids, and compares the outcome with boards drawn as text. MeshOf builds a mesh from a drawing
 * whose last string is row 0, and gives each piece the id of its starting cell, so one number
 * often serves as both object and vertex. Draw turns the mesh back into strings, top row first.
 * After a change the tests call Inconsistencies, whose empty list means that the stored
 * bookkeeping agrees with a recount.
 */
#include <gtest/gtest.h>

#include "engine/DebugLog.h"
#include "engine/Random.h"
#include "matching/MatchingMesh.h"
#include "model/MeshBoards.h"

using meshboards::Draw;
using meshboards::Inconsistencies;
using meshboards::MeshOf;
using Move = MatchingMesh::Move;
constexpr int32_t NONE = MatchingMesh::NONE;

namespace {

// Numbers the cells of a board seven wide, so V(2, 1) is 2 + 7 * 1 = 9. No range is checked: V(7,
// 0) gives 7, the first cell of row 1.
int32_t V(int32_t column, int32_t row) {
    return column + 7 * row;
}

// One insertion into the empty cell at column and row. blobCount is the number of lines the new
// piece completes, so a piece that ends a row and a column at once counts 2.
struct InsertCase {
    const char* name;
    std::vector<std::string> board;
    int32_t column, row;
    char type;
    int32_t blobCount;
};

} // namespace

TEST(MatchingMeshTest, InsertionReportsTheLinesItCompletes) {
    const std::vector<InsertCase> cases = {
        {"third in a row", {"RR....."}, 2, 0, 'R', 1},
        {"into the gap", {"R.R...."}, 1, 0, 'R', 1},
        {"other colour", {"RR....."}, 2, 0, 'B', 0},
        {"only two", {"R......"}, 1, 0, 'R', 0},
        {"row and column at once", {"..R....", "..R....", "RR....."}, 2, 0, 'R', 2},
        {"vertical", {"G......", "G......", "......."}, 0, 0, 'G', 1},
        {"boss special only with its own kind", {"WW....."}, 2, 0, 'W', 1},
        {"boss special beside colours", {"RR....."}, 2, 0, 'W', 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto mesh = MeshOf(c.board);
        int32_t object = 90;
        // The type has to be set first, because the insertion compares the new piece with its
        // neighbours to count lines.
        mesh->SetObjectType(object, meshboards::TypeOf(c.type));
        EXPECT_EQ(mesh->InsertObjectAtVertex(object, V(c.column, c.row)), c.blobCount);
        EXPECT_EQ(Inconsistencies(*mesh), std::vector<std::string>{});
    }
}

TEST(MatchingMeshTest, SoftSwapAppliedKeepsCountsExact) {
    auto mesh = MeshOf({
        "YBRGECY",
        "BRRGEYB",
        "RGRECYB",
        "GEYRBBR",
        "EYBCRRG",
        "YCCBGRR",
        "BBYRRGR",
    });
    // The cyan at (2,1) and the yellow below it trade cells.
    auto moves = mesh->GetSoftSwap(V(2, 1), V(2, 0));
    // A move reads object, start vertex, end vertex, and the first argument's piece comes first:
    // cyan 9 goes from 9 to 2, yellow 2 from 2 to 9. GetSoftSwap only describes the trade;
    // ApplyMoves carries it out.
    ASSERT_EQ(moves, (std::vector<Move>{{V(2, 1), V(2, 1), V(2, 0)}, {V(2, 0), V(2, 0), V(2, 1)}}));
    EXPECT_TRUE(mesh->ApplyMoves(moves).empty());
    EXPECT_EQ(Draw(*mesh)[5], "YCYBGRR");
    EXPECT_EQ(Draw(*mesh)[6], "BBCRRGR");
    EXPECT_EQ(Inconsistencies(*mesh), std::vector<std::string>{});
    EXPECT_EQ(mesh->GetSoftSwap(V(0, 0), 97), std::vector<Move>{}); // 97 is not on the board
}

TEST(MatchingMeshTest, ApplyMovesRejectsWhatDoesNotFitAndAppliesTheRest) {
    // Legal and illegal moves are mixed to show that a bad entry does not stop the others. Refused
    // moves come back unchanged and in list order, so a caller can tell which ones had no effect.
    auto mesh = MeshOf({"RGB...."});
    const std::vector<Move> moves = {
        {V(0, 0), V(0, 0), V(0, 1)}, // fine: up one
        {V(1, 0), V(2, 0), V(1, 1)}, // green is not on (2,0)
        {500, NONE, V(5, 0)},        // no such object
        {-7, V(2, 0), NONE},         // no such object
        {60, NONE, V(4, 0)},         // an unplaced object enters
        {V(2, 0), V(2, 0), NONE},    // blue leaves
        {61, NONE, V(4, 0)},         // a second piece aimed at a taken cell
        {V(0, 0), NONE, V(6, 0)},    // red again: no longer off the board
    };
    // Object 60 is green and 61 is red, so the drawing shows which of them got (4,0).
    mesh->SetObjectType(60, 3);
    mesh->SetObjectType(61, 2);
    auto rejected = mesh->ApplyMoves(moves);
    EXPECT_EQ(rejected, (std::vector<Move>{moves[1], moves[2], moves[3], moves[6], moves[7]}));
    EXPECT_EQ(Draw(*mesh)[5], "R......");
    EXPECT_EQ(Draw(*mesh)[6], ".G..G..");
    EXPECT_TRUE(mesh->isUnplaced(61));
    EXPECT_EQ(Inconsistencies(*mesh), std::vector<std::string>{});
}

// In this cycle of three, each target cell holds another piece of the same list. Handling the
// moves strictly one by one would find (1,0) taken at the first step, so the start cells have to
// be cleared before the targets are judged.
TEST(MatchingMeshTest, PiecesCanTradePlacesInOneList) {
    auto mesh = MeshOf({"RGB...."});
    auto rejected = mesh->ApplyMoves(
        {{V(0, 0), V(0, 0), V(1, 0)}, {V(1, 0), V(1, 0), V(2, 0)}, {V(2, 0), V(2, 0), V(0, 0)}});
    EXPECT_TRUE(rejected.empty());
    EXPECT_EQ(Draw(*mesh)[6], "BRG....");
    EXPECT_EQ(Inconsistencies(*mesh), std::vector<std::string>{});
}

namespace {
struct RemoveCase {
    const char* name;
    std::vector<std::string> board;
    int32_t column, row;
    std::vector<std::string> after;
    std::vector<int32_t> removedInOrder; // vertices
};
} // namespace

// The expected order runs outwards from the vertex, left, right, then up, with the vertex itself
// last. Only lines through that vertex go. In the last case the start is (2,0): its row is a line,
// but the column above (0,0) does not pass through it, so (0,1) and (0,2) stay.
TEST(MatchingMeshTest, RemoveBlobsTakesTheLinesThroughTheVertex) {
    const std::vector<RemoveCase> cases = {
        {"no line: nothing happens", {"RRB...."}, 0, 0, {"RRB...."}, {}},
        {"a row of three, left run, right run, then the vertex",
         {"GRRRG.."},
         2,
         0,
         {"G...G.."},
         {V(1, 0), V(3, 0), V(2, 0)}},
        {"the corner of an L of five takes all five, the corner last",
         {"R......", "R......", "RRR...."},
         0,
         0,
         {".......", ".......", "......."},
         {V(1, 0), V(2, 0), V(0, 1), V(0, 2), V(0, 0)}},
        {"the crossing of a T",
         {".R.....", ".R.....", "RRR...."},
         1,
         0,
         {".......", ".......", "......."},
         {V(0, 0), V(2, 0), V(1, 1), V(1, 2), V(1, 0)}},
        {"an L reached from an arm end loses only that line",
         {"R......", "R......", "RRR...."},
         2,
         0,
         {"R......", "R......", "......."},
         {V(1, 0), V(0, 0), V(2, 0)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto mesh = MeshOf(c.board);
        auto moves = mesh->RemoveBlobs(V(c.column, c.row));
        std::vector<Move> expected;
        for (int32_t vertex : c.removedInOrder) {
            expected.push_back({vertex, vertex, NONE}); // object ids equal their first vertex
        }
        EXPECT_EQ(moves, expected);
        auto drawn = Draw(*mesh);
        // Draw gives all seven rows, while after lists just the lowest ones, so only the tail is
        // compared.
        std::vector<std::string> top(drawn.end() - static_cast<long>(c.after.size()), drawn.end());
        for (auto& row : top) {
            row = row.substr(0, c.after[0].size());
        }
        EXPECT_EQ(top, c.after);
        EXPECT_EQ(Inconsistencies(*mesh), std::vector<std::string>{});
    }
}

// A record holds type, vertex and object, and is addressed by row, then column. An empty cell has
// type 0 and object 0xFFFFFFFF, which is -1 as an unsigned 32-bit number. Pieces can have type 0
// too, so the object field is what marks a cell as empty.
TEST(MatchingMeshTest, SnapshotReportsEmptyCells) {
    auto mesh = MeshOf({".......", "......G", "C.R...."});
    int32_t width = 0;
    int32_t height = 0;
    BoardDataArray board;
    mesh->GetBoard(width, height, board);
    EXPECT_EQ(width, 7);
    EXPECT_EQ(height, 7);
    ASSERT_TRUE(board.IsComplete());
    EXPECT_EQ(board.At(0, 0), BoardData(5, 0, 0));
    EXPECT_EQ(board.At(0, 1), BoardData(0, 1, 0xFFFFFFFFu));
    EXPECT_EQ(board.At(0, 2), BoardData(2, 2, 2));
    EXPECT_EQ(board.At(1, 6), BoardData(3, 13, 13));
    EXPECT_EQ(board.At(6, 6), BoardData(0, 48, 0xFFFFFFFFu));

    // A second snapshot into the same array shows the new board and nothing of the old records.
    board.At(0, 2).indices = BoardData::CellAddress{2, 0};
    mesh->RemoveObjectAtVertex(2);
    mesh->GetBoard(width, height, board);
    EXPECT_EQ(board.At(0, 2), BoardData(0, 2, 0xFFFFFFFFu));
    EXPECT_EQ(board.At(0, 0), BoardData(5, 0, 0));
    // The caller's array need not fit: GetBoard gives it the mesh's shape before the records are
    // compared.
    BoardDataArray wrongShape(2, 2);
    mesh->GetBoard(width, height, wrongShape);
    EXPECT_EQ(wrongShape, board);
}

TEST(MatchingMeshTest, SnapshotFollowsRetypesResetsAndResizes) {
    auto mesh = MeshOf({"C.R...."});
    auto snapshot = [&mesh] {
        int32_t width = 0;
        int32_t height = 0;
        BoardDataArray board;
        mesh->GetBoard(width, height, board);
        return board;
    };
    // A placed piece retyped in place shows its new type at once.
    mesh->SetObjectType(2, 4);
    EXPECT_EQ(snapshot().At(0, 2), BoardData(4, 2, 2));
    // Objects reset under a board: cells keep their links and show the reset type, and a later
    // retype of such an object still shows.
    mesh->InitializeObjects();
    EXPECT_EQ(snapshot().At(0, 0), BoardData(0xFFFFFFFFu, 0, 0));
    mesh->SetObjectType(0, 3);
    EXPECT_EQ(snapshot().At(0, 0), BoardData(3, 0, 0));
    // New vertices and a smaller board.
    mesh->InitializeVertices();
    // Resetting the vertices cuts the links, so the cell counts as empty although object 0 has a
    // type again.
    EXPECT_EQ(snapshot().At(0, 0), BoardData(0, 0, 0xFFFFFFFFu));
    // Rows come first, then columns. Vertex ids follow the new width, so row 1, column 2 becomes 2
    // + 3 * 1 = 5.
    mesh->SetSize(2, 3);
    const BoardDataArray small = snapshot();
    ASSERT_EQ(small.Rows(), 2);
    ASSERT_EQ(small.Columns(), 3);
    EXPECT_EQ(small.At(1, 2), BoardData(0, 5, 0xFFFFFFFFu));
}

TEST(MatchingMeshTest, InvalidIdsGiveNoneOrFalse) {
    auto mesh = MeshOf({"RR....."});
    EXPECT_EQ(mesh->toVertexID(0, 7), NONE);
    EXPECT_EQ(mesh->toVertexID(-1, 0), NONE);
    EXPECT_EQ(mesh->toVertexID(6, 6), 48);
    EXPECT_EQ(mesh->toRow(49), NONE);
    EXPECT_EQ(mesh->toColumn(-1), NONE);
    EXPECT_EQ(mesh->toRow(10), 1);
    EXPECT_EQ(mesh->toColumn(10), 3);
    // A false answer can also mean a bad id, so a piece that is not placed is not necessarily
    // unplaced.
    EXPECT_FALSE(mesh->isPlaced(-1));
    EXPECT_FALSE(mesh->isUnplaced(98));
    EXPECT_FALSE(mesh->isOccupied(49));
    EXPECT_FALSE(mesh->isVacant(-3));
    EXPECT_EQ(mesh->getObjectInDirection(-1, MatchingMesh::LEFT), NONE);
    EXPECT_EQ(mesh->getObjectInDirection(V(1, 0), 9), NONE);
    EXPECT_EQ(mesh->getObjectInDirection(V(1, 0), MatchingMesh::LEFT), V(0, 0));
    EXPECT_EQ(mesh->getObjectInDirection(V(0, 0), MatchingMesh::LEFT), NONE);
    EXPECT_EQ(mesh->GetDirectionFromVertexAToB(V(0, 0), V(1, 0)), MatchingMesh::RIGHT);
    EXPECT_EQ(mesh->GetDirectionFromVertexAToB(V(0, 1), V(0, 0)), MatchingMesh::DOWN);
    EXPECT_EQ(mesh->GetDirectionFromVertexAToB(V(0, 0), V(2, 0)), NONE);
    EXPECT_EQ(mesh->GetDirectionFromVertexAToB(-1, V(0, 0)), NONE);
    // These cells have the consecutive ids 6 and 7 but lie at opposite edges, so an id difference
    // of 1 does not prove that two cells are neighbours.
    EXPECT_EQ(mesh->GetDirectionFromVertexAToB(V(6, 0), V(0, 1)), NONE); // no wrap-around
    EXPECT_FALSE(mesh->Match(V(0, 0), -1));
    EXPECT_EQ(mesh->PreviewMatchCountForObjectPlacement(99, 0), MatchingMesh::CLEAR_MATCH_COUNT);
    EXPECT_EQ(mesh->PreviewMatchCountForObjectPlacement(V(2, 0), 200),
              MatchingMesh::CLEAR_MATCH_COUNT);
    EXPECT_TRUE(mesh->RemoveBlobs(49).empty());
    EXPECT_EQ(mesh->RemoveObjectAtVertex(-1), NONE);
    EXPECT_EQ(mesh->RemoveObjectAtVertex(V(5, 5)), NONE);
    EXPECT_EQ(mesh->RemoveObjectFromVertex(1000), NONE);
    EXPECT_EQ(mesh->InsertObjectAtVertex(-1, 3), 0);
    EXPECT_EQ(mesh->InsertObjectAtVertex(V(0, 0), V(4, 4)), 0); // already on the board
    EXPECT_EQ(mesh->InsertObjectAtVertex(70, V(1, 0)), 0);      // cell taken
    EXPECT_EQ(Draw(*mesh)[6], "RR.....");
    EXPECT_EQ(Inconsistencies(*mesh), std::vector<std::string>{});
}

// Each vertex needs one bit of a 64-bit word. 9 x 8 = 72 is refused and the count stays 0, 8 x 8 =
// 64 just fits, and a negative side is refused with the earlier size kept.
TEST(MatchingMeshTest, SetSizeRefusesMoreVerticesThanBitBoardsHold) {
    MatchingMesh mesh;
    mesh.SetSize(9, 8);
    EXPECT_EQ(mesh.vertexCount, 0);
    mesh.SetSize(8, 8);
    EXPECT_EQ(mesh.vertexCount, 64);
    mesh.SetSize(-1, 3);
    EXPECT_EQ(mesh.vertexCount, 64);
    // Before the arrays are initialised every valid id still indexes something.
    mesh.SetObjectCount(5);
    EXPECT_TRUE(mesh.isUnplaced(4));
    EXPECT_FALSE(mesh.isOccupied(63));
    EXPECT_EQ(mesh.getObjectInDirection(63, MatchingMesh::LEFT), NONE);
    EXPECT_EQ(mesh.AllUnusedObjectIDs(), (std::vector<int32_t>{0, 1, 2, 3, 4}));
}

TEST(MatchingMeshTest, RandomChoiceFromAListNeverHangs) {
    auto mesh = MeshOf({"RGB...."});
    // The ring keeps earlier messages, so it is emptied first; the text found below then has to
    // come from the calls in between.
    engine::DebugLog::ClearRing();
    std::vector<int32_t> placedOnly = {0, 1, 2};
    EXPECT_EQ(mesh->RandomUnplacedObjectIDFromList(placedOnly), NONE);
    std::vector<int32_t> empty;
    EXPECT_EQ(mesh->RandomUnplacedObjectIDFromList(empty), NONE);
    EXPECT_TRUE(engine::DebugLog::Contains("ERROR! No unplaced objects available in the list."));

    engine::Random::InitState(3);
    // Only 40 is off the board, so the seed cannot change the answer. The chosen id is also erased
    // from the caller's list, and the others keep their order.
    std::vector<int32_t> list = {1, 40, 2};
    EXPECT_EQ(mesh->RandomUnplacedObjectIDFromList(list), 40);
    EXPECT_EQ(list, (std::vector<int32_t>{1, 2}));

    auto full = meshboards::EmptyMesh(1, 1);
    full->InsertObjectAtVertex(0, 0);
    full->InsertObjectAtVertex(1, 0); // cell taken: refused
    EXPECT_EQ(full->RandomPlacedObjectID(), 0);
    EXPECT_EQ(full->RandomUnplacedObjectID(), 1);
    full->ApplyMoves({{1, NONE, NONE}});
    full->RemoveObjectAtVertex(0);
    engine::DebugLog::ClearRing();
    EXPECT_EQ(full->RandomPlacedObjectID(), NONE);
    EXPECT_TRUE(engine::DebugLog::Contains("ERROR! No placed objects available."));
}

TEST(MatchingMeshTest, TextsOfCountsAndMoves) {
    EXPECT_EQ(MatchingMesh::MatchCountToString({1, 0, 2, 3}), "LEFT: 1\tRIGHT: 0\tUP: 2\tDOWN: 3");
    EXPECT_EQ(MatchingMesh::MoveToString({4, -1, 10}),
              "objectID: 4\tstartVertexID: -1\tendVertexID: 10");
}

// Random placements, removals, move lists (some of them invalid) and annihilations: after every
// operation the bookkeeping equals a recount, and the cached pre-blob count equals a fresh one.
TEST(MatchingMeshTest, BookkeepingSurvivesRandomOperations) {
    // The fixed seed makes a failing step repeatable. Range leaves out its upper bound, so the
    // types below are 0 to 3.
    engine::RandomGenerator rng(2024);
    auto mesh = meshboards::EmptyMesh();
    for (int32_t id = 0; id < mesh->objectCount; ++id) {
        mesh->SetObjectType(id, rng.Range(0, 4));
    }
    for (int32_t step = 0; step < 3000; ++step) {
        // op lies in 0 to 99, so about 40 steps in 100 insert, 20 remove one piece, 25 apply a
        // list, 13 remove blobs and 2 empty the board. Emptying is rare, which gives the board
        // time to fill.
        int32_t op = rng.Range(0, 100);
        if (op < 40) {
            int32_t object = rng.Range(0, 98);
            if (mesh->isUnplaced(object)) {
                mesh->SetObjectType(object, rng.Range(0, 9));
            }
            mesh->InsertObjectAtVertex(object, rng.Range(-1, 50));
        } else if (op < 60) {
            mesh->RemoveObjectAtVertex(rng.Range(-1, 50));
        } else if (op < 85) {
            std::vector<Move> moves;
            for (int32_t n = rng.Range(1, 6); n > 0; --n) {
                int32_t object = rng.Range(-2, 99);
                // A valid object gets its true start about three times in four and a random one
                // otherwise, so lists mix moves that fit with moves to be refused. validObjectID
                // comes first because it guards the index into matchingObjects.
                int32_t start = mesh->validObjectID(object) && rng.Range(0, 4) > 0
                                    ? mesh->matchingObjects[object].vertexID
                                    : rng.Range(-1, 50);
                moves.push_back({object, start, rng.Range(-1, 50)});
            }
            mesh->ApplyMoves(moves);
        } else if (op < 98) {
            mesh->RemoveBlobs(rng.Range(0, 49));
        } else {
            mesh->AnnihilateAllObjects();
        }
        auto faults = Inconsistencies(*mesh);
        ASSERT_EQ(faults, std::vector<std::string>{}) << "step " << step;
        ASSERT_EQ(mesh->GetPreBlobCount(), mesh->mPattern.GetPreBlobCount());
        int32_t firstByCounts = NONE;
        // Going down from 48 and overwriting leaves the lowest vertex that lies in a line, or NONE
        // if there is no line.
        for (int32_t v = 48; v >= 0; --v) {
            if (mesh->isOccupied(v) &&
                mesh->GetBlobCount(mesh->matchingVertices[v].matchCount) > 0) {
                firstByCounts = v;
            }
        }
        ASSERT_EQ(mesh->FirstVertexInBlob(), firstByCounts) << "step " << step;
    }
    auto copy = mesh->copy();
    EXPECT_EQ(Draw(*copy), Draw(*mesh));
    EXPECT_EQ(Inconsistencies(*copy), std::vector<std::string>{});
}
