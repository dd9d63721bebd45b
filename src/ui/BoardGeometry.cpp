/*
 * Measures the board from the positions of its pieces and then turns a touch into a cell index by
 * dividing its offset from the lower-left corner by the cell size. Build must run before lookups:
 * it resets the area, widens it piece by piece, derives the cell spacing and last pushes the upper
 * corner out to cover the final row and column.
 */
#include "ui/BoardGeometry.h"

#include <algorithm>
#include <cmath>

namespace OrbitUI {

// The corners start inverted, so the first piece replaces both of them through min and max, and
// until then no point can pass IsInsideBoard.
void BoardGeometry::Reset() {
    mMinPoint = {LARGEST, LARGEST};
    mMaxPoint = {-LARGEST, -LARGEST};
    mSizePoint = {0, 0};
}

void BoardGeometry::EvaluatePieceRect(engine::Vector2 piecePosition, engine::Vector2 rectSize) {
    mGridLocationSize = rectSize;
    mMinPoint = {std::min(mMinPoint.x, piecePosition.x), std::min(mMinPoint.y, piecePosition.y)};
    mMaxPoint = {std::max(mMaxPoint.x, piecePosition.x), std::max(mMaxPoint.y, piecePosition.y)};
}

void BoardGeometry::Build(std::span<const engine::Vector2> piecePositions,
                          std::span<const engine::Vector2> rectSizes, int columns, int rows) {
    Reset();
    if (piecePositions.empty()) {
        return;
    }
    // When there are fewer sizes than positions, the remaining pieces reuse the last size set.
    for (std::size_t i = 0; i < piecePositions.size(); ++i) {
        EvaluatePieceRect(piecePositions[i],
                          i < rectSizes.size() ? rectSizes[i] : mGridLocationSize);
    }
    mSizePoint = mMaxPoint - mMinPoint;
    // The distance between neighbouring piece positions; a single column or row has no
    // neighbour to measure, so it keeps the piece's own size.
    if (columns > 1) {
        mGridLocationSize.x = mSizePoint.x / static_cast<float>(columns - 1);
    }
    if (rows > 1) {
        mGridLocationSize.y = mSizePoint.y / static_cast<float>(rows - 1);
    }
    // Must follow the spacing step. With positions x 0, 10, 20 and y 0, 10 for 3 columns and 2
    // rows, the span is (20, 10), the cell (10, 10) and the upper corner becomes (30, 20).
    mMaxPoint = mMinPoint + engine::Vector2::Scale(mGridLocationSize, {static_cast<float>(columns),
                                                                       static_cast<float>(rows)});
}

bool BoardGeometry::IsInsideBoard(engine::Vector2 p) const {
    return mMinPoint.x < p.x && p.x < mMaxPoint.x && mMinPoint.y < p.y && p.y < mMaxPoint.y;
}

bool BoardGeometry::GetGridIntersection(engine::Vector2 touch,
                                        engine::Vector2& out_grid_index) const {
    out_grid_index = {-1, -1};
    if (!IsInsideBoard(touch)) {
        return false;
    }
    // The strict inside test makes both offsets positive, so truncating rounds down: on that
    // board, touch (25, 5) gives 2.5 and 0.5, hence cell (2, 0).
    const engine::Vector2 offset = touch - mMinPoint;
    out_grid_index = {std::trunc(offset.x / mGridLocationSize.x),
                      std::trunc(offset.y / mGridLocationSize.y)};
    return true;
}

} // namespace OrbitUI
