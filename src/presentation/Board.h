#pragma once

#include "engine/Math.h"
#include "engine/scene/Prefab.h"
#include "ui/BoardGeometry.h"
#include "ui/OrbitGrid.h"
#include "ui/OrbitUIElement.h"

#include <memory>
#include <vector>

class PiecePool;

namespace engine {
class Image;
class SceneObject;
class Transform;
} // namespace engine

namespace OrbitUI {

class Piece;

/// The board view: which piece stands in which cell, where each cell rests, the touch geometry,
/// and a pool of spare pieces for effects.
class Board : public OrbitUIElement, public BoardPieceList {
public:
    Board();
    ~Board() override;

    OrbitGrid* grid = nullptr;
    /// Every piece under the board, in hierarchy order.
    std::vector<Piece*> pieces;
    std::unique_ptr<PiecePool> piecePool;
    /// What the spare pieces are copies of: the same make as the board's own pieces.
    engine::Prefab pieceTemplate;
    /// Parent of the spare pieces; the main canvas's object when unset.
    engine::SceneObject* poolParent = nullptr;
    engine::Transform* centerPoint = nullptr;
    engine::Image* bgImage = nullptr;
    /// Touch area and cell size, in world units.
    BoardGeometry geometry;
    bool isHidden = false;

    Piece* GetPiece(int x, int y) const;
    void SetPiece(Piece* piece, int endX, int endY);
    void SwapPiecesData(int startX, int startY, int endX, int endY);
    void ClearPiece(int x, int y);
    engine::Vector3 GetGridLocation(int x, int y) const;
    /// nullptr when the board has no pieces.
    Piece* GetRandomPiece() const;
    /// -1 when no piece stands there.
    int GetTypeFromPieceIndex(engine::Vector2 endInput) const;
    std::vector<engine::Vector2> GetAllPiecesOfType(int type) const;
    std::vector<engine::Vector2> GetRow(engine::Vector2 point) const;
    std::vector<engine::Vector2> GetColumn(engine::Vector2 point) const;
    bool IsValidRow(int row) const;
    bool IsValidColumn(int column) const;
    static engine::Vector2 AsVector2Int(int vertex);
    /// Without exclusions every piece follows isActive; with them the listed cells get the
    /// opposite, so only chosen pieces can move.
    void SetPiecesInputActive(bool isActive,
                              const std::vector<engine::Vector2>* excludedIndexes = nullptr);
    /// An activated spare piece; nullptr when the pool cannot make one.
    Piece* GetPieceFromPool();
    void ReturnPieceToPool(Piece* piece);
    /// Collects the piece list and the grid's sprite lists from the objects under the board.
    void BuildEditorLinks();

    /// Resets the geometry and makes the piece pool afresh.
    void Init();
    /// Init, then measures the touch area from where the laid-out pieces stand.
    void Build();
    bool IsInsideBoard(engine::Vector2 touch_pixel_pos) const;
    bool GetGridIntersection(engine::Vector2 touch, engine::Vector2& out_grid_index) const;

    std::vector<OrbitUIElement*> GridPieces() const override;

private:
    int Rows() const;
    int Columns() const;
};

} // namespace OrbitUI
