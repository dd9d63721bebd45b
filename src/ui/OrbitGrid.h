#pragma once

#include "engine/Math.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "ui/OrbitPadding.h"

#include <memory>
#include <span>
#include <vector>

namespace engine {
class RectTransform;
}

namespace OrbitUI {

class OrbitGridType;
class OrbitUIElement;
class Piece;

/// What a board view hands the grid to lay out: its pieces, rows × columns of them, row by row
/// from the bottom.
class BoardPieceList {
public:
    virtual ~BoardPieceList() = default;
    virtual std::vector<OrbitUIElement*> GridPieces() const = 0;
};

/// Lays the board's pieces out in rows and columns inside the board's rectangle: row 0 at the
/// bottom, column 0 at the left, each piece one cell in size, and remembers where each cell rests.
class OrbitGrid : public engine::Component {
public:
    OrbitGrid();
    ~OrbitGrid() override;

    /// Counts of zero or less (or too many cells to number) are refused with
    /// std::invalid_argument.
    void Init(int rows, int columns, engine::RectTransform* container);
    void SetPadding(const OrbitPadding& orbitPadding) { padding = orbitPadding; }
    /// Places elements[r × columns + c] in cell (c, r) and names it "r,c". Throws
    /// std::invalid_argument ("grid size mismatch when adding pieces " + rows × columns) when the
    /// count differs, before anything moves.
    void AddAll(std::span<OrbitUIElement* const> elements);

    engine::RectTransform* container = nullptr;
    int rows = 0;
    int columns = 0;
    float cellWidth = 0;
    float cellHeight = 0;
    OrbitPadding padding;
    /// Names the goal that counts every removed piece.
    std::shared_ptr<engine::Sprite> matchAnySprite;
    /// Size of the piece-by-object-ID table: two boards' worth of IDs once set up.
    int maximumPieces = 70;
    /// Resting local position of each cell, [row][column].
    std::vector<std::vector<engine::Vector3>> finalLocation;
    /// Piece sprites by type, for normal and for boss levels.
    std::vector<OrbitGridType*> normalGridTypes;
    std::vector<OrbitGridType*> bossGridTypes;
    /// The cell table, [row][column]: which piece stands in each cell.
    std::vector<std::vector<Piece*>> pieces;
    /// Piece by matching-object ID, maximumPieces long.
    std::vector<Piece*> piecesJumpTable;
    /// Stand-in records (object ID -1, never shown) for the IDs no cell uses; owned here.
    std::vector<std::unique_ptr<Piece>> piecesOffGrid;
};

} // namespace OrbitUI
