/*
 * Maps cells to pieces and touches to cells for the board view. The grid stores rows first, as
 * pieces[y][x], while callers pass x then y, and SetPiece keeps each placed piece's index in step
 * with its cell. Lookups outside the grid give null, -1, a zero vector or an empty list, so
 * callers need not check bounds first. The separate pieces list drives Build, which makes a new
 * pool and measures the touch geometry; it must be filled beforehand, as BuildEditorLinks does.
 */
#include "presentation/Board.h"

#include "core/GameManager.h"
#include "engine/Random.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "presentation/OrbitGridType.h"
#include "presentation/Piece.h"
#include "presentation/PiecePool.h"
#include "ui/UIUtils.h"

#include <algorithm>
#include <cmath>

namespace OrbitUI {

namespace {

// Drops the fraction, so 2.9 becomes 2. Converting NaN or infinity to int is undefined, so those
// become -1, which the row, column and piece checks reject.
int Truncate(float v) {
    return std::isfinite(v) ? static_cast<int>(v) : -1;
}

} // namespace

// Constructor and destructor are defined here because the header only forward-declares PiecePool,
// and unique_ptr needs the full type to delete it.
Board::Board() = default;
Board::~Board() = default;

int Board::Rows() const {
    // A grid that is missing or has no size of its own falls back to the game-wide count.
    return grid && grid->rows > 0 ? grid->rows : GameManager::rows;
}

int Board::Columns() const {
    return grid && grid->columns > 0 ? grid->columns : GameManager::columns;
}

Piece* Board::GetPiece(int x, int y) const {
    if (!grid || x < 0 || y < 0 || y >= static_cast<int>(grid->pieces.size()) ||
        x >= static_cast<int>(grid->pieces[y].size())) {
        return nullptr;
    }
    return grid->pieces[y][x];
}

void Board::SetPiece(Piece* piece, int endX, int endY) {
    if (!grid || !IsValidColumn(endX) || !IsValidRow(endY)) {
        return;
    }
    if (grid->pieces.size() != static_cast<size_t>(Rows())) {
        // A table with the wrong number of rows, such as one not yet filled, is replaced by an
        // empty one, which forgets any pieces it held.
        grid->pieces.assign(Rows(), std::vector<Piece*>(Columns(), nullptr));
    }
    // Only the target cell changes. A piece that moves here stays listed in its old cell until
    // that is overwritten or cleared, and a null piece empties the target.
    grid->pieces[endY][endX] = piece;
    if (piece) {
        piece->index = {endX, endY};
    }
}

void Board::SwapPiecesData(int startX, int startY, int endX, int endY) {
    Piece* start = GetPiece(startX, startY);
    Piece* end = GetPiece(endX, endY);
    // Both cells are checked before either write, so a bad one cannot leave half a swap. An empty
    // cell is allowed: its null moves over and the piece takes its place.
    if (!IsValidColumn(startX) || !IsValidRow(startY) || !IsValidColumn(endX) ||
        !IsValidRow(endY)) {
        return;
    }
    // This overwrites the start cell, which is why both pieces were fetched first. Only the table
    // and the indexes change; nothing moves on screen.
    SetPiece(end, startX, startY);
    SetPiece(start, endX, endY);
}

void Board::ClearPiece(int x, int y) {
    // A non-null piece proves that the grid exists and the cell is in range, so the write needs no
    // further check. The piece keeps its old index.
    if (GetPiece(x, y)) {
        grid->pieces[y][x] = nullptr;
    }
}

engine::Vector3 Board::GetGridLocation(int x, int y) const {
    if (!grid || y < 0 || x < 0 || y >= static_cast<int>(grid->finalLocation.size()) ||
        x >= static_cast<int>(grid->finalLocation[y].size())) {
        // The zero vector can also be a real resting place, so the result alone does not tell a
        // caller that the cell was out of range.
        return {};
    }
    return grid->finalLocation[y][x];
}

Piece* Board::GetRandomPiece() const {
    if (pieces.empty()) {
        return nullptr;
    }
    // Draws from the hierarchy list, not from the grid, so the piece need not stand in a cell.
    return pieces[engine::Random::Range(0, static_cast<int>(pieces.size()))];
}

int Board::GetTypeFromPieceIndex(engine::Vector2 endInput) const {
    const Piece* piece = GetPiece(Truncate(endInput.x), Truncate(endInput.y));
    return piece ? piece->imageType : -1;
}

std::vector<engine::Vector2> Board::GetAllPiecesOfType(int type) const {
    std::vector<engine::Vector2> cells;
    for (int y = 0; y < Rows(); ++y) {
        for (int x = 0; x < Columns(); ++x) {
            const Piece* piece = GetPiece(x, y);
            if (piece && piece->imageType == type) {
                cells.push_back({static_cast<float>(x), static_cast<float>(y)});
            }
        }
    }
    return cells;
}

// Only point.y matters. Cells are listed whether or not a piece stands in them, unlike in
// GetAllPiecesOfType.
std::vector<engine::Vector2> Board::GetRow(engine::Vector2 point) const {
    std::vector<engine::Vector2> cells;
    const int y = Truncate(point.y);
    if (!IsValidRow(y)) {
        return cells;
    }
    for (int x = 0; x < Columns(); ++x) {
        cells.push_back({static_cast<float>(x), static_cast<float>(y)});
    }
    return cells;
}

std::vector<engine::Vector2> Board::GetColumn(engine::Vector2 point) const {
    std::vector<engine::Vector2> cells;
    const int x = Truncate(point.x);
    if (!IsValidColumn(x)) {
        return cells;
    }
    for (int y = 0; y < Rows(); ++y) {
        cells.push_back({static_cast<float>(x), static_cast<float>(y)});
    }
    return cells;
}

bool Board::IsValidRow(int row) const {
    return row >= 0 && row < Rows();
}

bool Board::IsValidColumn(int column) const {
    return column >= 0 && column < Columns();
}

engine::Vector2 Board::AsVector2Int(int vertex) {
    // Cells are numbered row by row: with 6 columns, vertex 13 is column 1, row 2.
    return {static_cast<float>(vertex % GameManager::columns),
            static_cast<float>(vertex / GameManager::columns)};
}

void Board::SetPiecesInputActive(bool isActive,
                                 const std::vector<engine::Vector2>* excludedIndexes) {
    if (!excludedIndexes || excludedIndexes->empty()) {
        for (int y = 0; y < Rows(); ++y) {
            for (int x = 0; x < Columns(); ++x) {
                if (Piece* piece = GetPiece(x, y)) {
                    piece->isSwapable = isActive;
                }
            }
        }
        return;
    }
    for (int y = 0; y < Rows(); ++y) {
        for (int x = 0; x < Columns(); ++x) {
            Piece* piece = GetPiece(x, y);
            if (!piece) {
                continue;
            }
            const engine::Vector2 cell{static_cast<float>(x), static_cast<float>(y)};
            const bool listed = std::find(excludedIndexes->begin(), excludedIndexes->end(), cell) !=
                                excludedIndexes->end();
            // With isActive false and only cell (2, 3) listed, that piece can be swapped and the
            // others are locked.
            piece->isSwapable = listed ? !isActive : isActive;
        }
    }
}

Piece* Board::GetPieceFromPool() {
    return piecePool ? piecePool->GetPiece() : nullptr;
}

void Board::ReturnPieceToPool(Piece* piece) {
    if (piecePool) {
        piecePool->ReturnPiece(piece);
    }
}

void Board::BuildEditorLinks() {
    // Passing true is meant to take in inactive children as well; the list is replaced, not
    // extended.
    pieces = GetObject().GetComponentsInChildren<Piece>(true);
    if (!grid) {
        grid = GetObject().GetComponent<OrbitGrid>();
    }
    if (!grid) {
        return;
    }
    // Cleared first so that a repeated call does not list the same types twice.
    grid->normalGridTypes.clear();
    grid->bossGridTypes.clear();
    // The search starts at the board's parent when there is one, so grid types placed beside the
    // board are found as well as those under it.
    engine::SceneObject* root = GetObject().Parent() ? GetObject().Parent() : &GetObject();
    for (OrbitGridType* type : root->GetComponentsInChildren<OrbitGridType>(true)) {
        if (!type->uiImage) {
            type->uiImage = type->GetObject().GetComponent<engine::Image>();
        }
        if (!type->uiImage || !type->uiImage->GetSprite()) {
            // A type without a sprite has nothing to draw, so it is kept out of both lists.
            continue;
        }
        if (type->boardType == BoardType::BOSS) {
            grid->bossGridTypes.push_back(type);
        } else if (type->boardType == BoardType::NORMAL) {
            grid->normalGridTypes.push_back(type);
        }
    }
}

void Board::Init() {
    geometry.Reset();
    if (piecePool) {
        // Spare copies of an earlier build would otherwise stay in the scene for good.
        piecePool->DestroyUnused();
    }
    // Spare pieces live beside the board, never under it, so they never join its piece list.
    engine::SceneObject* parent = poolParent;
    if (!parent) {
        engine::Canvas* canvas = UIUtils::MainCanvas();
        parent = canvas ? &canvas->GetObject() : GetObject().Parent();
    }
    // Sized for one spare per cell, 48 for 8 rows of 6. Until this has run, GetPieceFromPool gives
    // null and ReturnPieceToPool does nothing.
    piecePool = std::make_unique<PiecePool>(pieceTemplate, parent, Rows() * Columns());
}

void Board::Build() {
    // Comes first because it resets the geometry that the end of this method fills.
    Init();
    std::vector<engine::Vector2> positions;
    std::vector<engine::Vector2> sizes;
    for (const Piece* piece : pieces) {
        if (!piece) {
            continue;
        }
        positions.push_back(piece->GetTransform().Position().XY());
        const engine::RectTransform* rect = piece->GetRectTransform();
        // A piece without a rect adds a zero size, which keeps both lists the same length, with
        // each entry pair describing one piece.
        sizes.push_back(rect ? rect->Size() : engine::Vector2{});
    }
    geometry.Build(positions, sizes, Columns(), Rows());
}

bool Board::IsInsideBoard(engine::Vector2 touch_pixel_pos) const {
    return geometry.IsInsideBoard(touch_pixel_pos);
}

bool Board::GetGridIntersection(engine::Vector2 touch, engine::Vector2& out_grid_index) const {
    return geometry.GetGridIntersection(touch, out_grid_index);
}

std::vector<OrbitUIElement*> Board::GridPieces() const {
    return {pieces.begin(), pieces.end()};
}

} // namespace OrbitUI
