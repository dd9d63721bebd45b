#pragma once

#include "engine/Math.h"

#include <span>

namespace OrbitUI {

/// Turns touches into board cells: measured once from where the laid-out pieces stand, then
/// plain rectangle arithmetic. Everything is in world units; row 0 is the bottom row.
class BoardGeometry {
public:
    static constexpr float LARGEST = 3.4028235e38f;

    /// Back to the unmeasured state, in which no point is on the board.
    void Reset();
    /// One piece: the cell size becomes its rect's size and the touch area grows to take in its
    /// position.
    void EvaluatePieceRect(engine::Vector2 piecePosition, engine::Vector2 rectSize);
    /// Reset, then measure from the pieces' world positions (lower-left corners of their cells)
    /// and rect sizes; the area reaches one cell past the last piece position, covering exactly
    /// columns × rows cells.
    void Build(std::span<const engine::Vector2> piecePositions,
               std::span<const engine::Vector2> rectSizes, int columns, int rows);

    /// Strictly inside the touch area: a point on its edge is off the board.
    bool IsInsideBoard(engine::Vector2 touch_pixel_pos) const;
    /// The cell under the point, or (−1, −1) and false when the point is off the board.
    bool GetGridIntersection(engine::Vector2 touch, engine::Vector2& out_grid_index) const;

    engine::Vector2 mMinPoint{LARGEST, LARGEST};
    engine::Vector2 mMaxPoint{-LARGEST, -LARGEST};
    engine::Vector2 mSizePoint;
    engine::Vector2 mGridLocationSize;
};

} // namespace OrbitUI
