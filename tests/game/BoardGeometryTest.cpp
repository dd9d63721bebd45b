/*
 * Checks how a board measured from its pieces' corners and sizes turns points into cells, and how
 * registered rectangles are hit-tested. The board tests build a geometry first and then query it;
 * a miss must report cell (-1, -1). The rectangle test works on a static list shared by the whole
 * process, so it clears that list before and after use.
 */
#include "ui/BoardGeometry.h"
#include "ui/UIHelper.h"

#include <gtest/gtest.h>

#include <vector>

using namespace OrbitUI;
using engine::Vector2;

namespace {

/// Pieces whose lower-left corners sit on a columns × rows grid of cells from `origin`.
BoardGeometry Measured(Vector2 origin, Vector2 cell, int columns, int rows) {
    // Positions and sizes are parallel lists, filled row by row from the bottom, so the piece at
    // column c and row r has index r x columns + c.
    std::vector<Vector2> positions, sizes;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            positions.push_back(origin + Vector2{cell.x * c, cell.y * r});
            sizes.push_back(cell);
        }
    }
    BoardGeometry geometry;
    geometry.Build(positions, sizes, columns, rows);
    return geometry;
}

} // namespace

TEST(BoardGeometryTest, PointsToCells) {
    const BoardGeometry board = Measured({0, 0}, {100, 100}, 7, 7);
    EXPECT_EQ(board.mMinPoint, (Vector2{0, 0}));
    EXPECT_EQ(board.mMaxPoint, (Vector2{700, 700}));
    // This size spans the first to the last lower-left corner, 6 x 100 = 600; the maximum point
    // adds one more cell and reaches 700.
    EXPECT_EQ(board.mSizePoint, (Vector2{600, 600}));
    EXPECT_EQ(board.mGridLocationSize, (Vector2{100, 100}));

    // This board spans x from -350 to 0 and y from 120 to 400. Point (-1, 399) lies 349 and 279
    // from the corner; 349 / 50 and 279 / 40 both truncate to 6.
    const BoardGeometry shifted = Measured({-350, 120}, {50, 40}, 7, 7);
    struct Case {
        const BoardGeometry* geometry;
        Vector2 point;
        bool inside;
        Vector2 cell;
    };
    const Case cases[] = {
        {&board, {650, 99}, true, {6, 0}},
        {&board, {0.5f, 0.5f}, true, {0, 0}},
        {&board, {699.9f, 699.9f}, true, {6, 6}},
        {&board, {100, 250}, true, {1, 2}},
        // the edges are off the board
        {&board, {0, 50}, false, {-1, -1}},
        {&board, {50, 0}, false, {-1, -1}},
        {&board, {700, 50}, false, {-1, -1}},
        {&board, {50, 700}, false, {-1, -1}},
        {&board, {-10, 350}, false, {-1, -1}},
        {&board, {350, 1e30f}, false, {-1, -1}},
        {&shifted, {-349, 121}, true, {0, 0}},
        {&shifted, {-1, 399}, true, {6, 6}},
        {&shifted, {0, 200}, false, {-1, -1}},
    };
    for (const Case& c : cases) {
        // Starting from a value no case expects proves that a miss really writes (-1, -1) instead
        // of leaving the output alone.
        Vector2 cell{42, 42};
        EXPECT_EQ(c.geometry->GetGridIntersection(c.point, cell), c.inside)
            << c.point.x << "," << c.point.y;
        EXPECT_EQ(cell, c.cell) << c.point.x << "," << c.point.y;
        EXPECT_EQ(c.geometry->IsInsideBoard(c.point), c.inside);
    }
}

TEST(BoardGeometryTest, UnmeasuredAndDegenerateBoards) {
    BoardGeometry fresh;
    Vector2 cell;
    for (Vector2 p : {Vector2{0, 0}, Vector2{-1e30f, -1e30f}, Vector2{1e30f, 1e30f}}) {
        EXPECT_FALSE(fresh.GetGridIntersection(p, cell));
        EXPECT_EQ(cell, (Vector2{-1, -1}));
    }

    // a rebuild starts from scratch: an earlier, larger board leaves nothing behind
    BoardGeometry board = Measured({0, 0}, {100, 100}, 7, 7);
    board.Build({}, {}, 7, 7);
    EXPECT_FALSE(board.IsInsideBoard({350, 350}));

    // one cell: no neighbour to measure against, so the piece's own size is the cell
    const BoardGeometry single = Measured({10, 10}, {30, 40}, 1, 1);
    // The maximum is the corner plus the piece's own size: (10 + 30, 10 + 40).
    EXPECT_EQ(single.mMaxPoint, (Vector2{40, 50}));
    EXPECT_TRUE(single.GetGridIntersection({20, 20}, cell));
    EXPECT_EQ(cell, (Vector2{0, 0}));
}

TEST(UIHelperTest, RegisteredRectanglesTheLastContainingOneWins) {
    UIHelper::ClearObjectList();
    // The caller owns the object and the list does not keep it alive, which is why resetting the
    // pointer further down ends its hits.
    auto wide = UIHelper::CreateObject({0, 0, 100, 100});
    auto inner = UIHelper::CreateObject({40, 40, 20, 20});
    EXPECT_EQ(wide->mName, 0);
    EXPECT_EQ(inner->mName, 1);

    UIObject* hit = nullptr;
    EXPECT_TRUE(UIHelper::IsInBounds({50, 50}, hit));
    EXPECT_EQ(hit, inner.get());
    EXPECT_TRUE(UIHelper::IsInBounds({10, 10}, hit));
    EXPECT_EQ(hit, wide.get());
    // The lower and left edges count as inside, unlike on the board, where points on an edge are
    // off.
    EXPECT_TRUE(UIHelper::IsInBounds({0, 0}, hit));
    // A miss must leave the output pointer as it was, so it is preset to a known object.
    UIObject* untouched = wide.get();
    EXPECT_FALSE(UIHelper::IsInBounds({100, 50}, untouched)); // right edge belongs to the next
    EXPECT_EQ(untouched, wide.get());

    // a destroyed object leaves the scan, and numbers already given do not shift
    inner.reset();
    EXPECT_TRUE(UIHelper::IsInBounds({50, 50}, hit));
    EXPECT_EQ(hit, wide.get());
    UIObject later({0, 0, 1, 1});
    EXPECT_EQ(later.mName, 2);
    EXPECT_TRUE(later.IsInBounds({0.5f, 0.5f}));

    // Clearing drops objects that are still alive: the wide rectangle contains (0.5, 0.5), yet
    // nothing is hit.
    UIHelper::ClearObjectList();
    EXPECT_FALSE(UIHelper::IsInBounds({0.5f, 0.5f}, hit));
}
