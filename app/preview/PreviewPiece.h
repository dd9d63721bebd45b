#pragma once

#include "board/BoardPieceMoves.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class Image;
class RectTransform;
} // namespace engine

namespace OrbitUI {

class PreviewBoard;

/// One picture on the preview board: a piece sprite with a highlight ring, and the pointer
/// handlers that turn a press, drag and release on it into a swap request to its board.
class PreviewPiece : public engine::Component,
                     public engine::IPointerDownHandler,
                     public engine::IDragHandler,
                     public engine::IPointerUpHandler {
public:
    static constexpr int HIGHLIGHT_PARTNER = 0;
    static constexpr int HIGHLIGHT_PRESSED = 1;

    void Setup(PreviewBoard& board, engine::Image& image, engine::Image& highlight);

    /// Types outside the six colours are ignored.
    void SetType(int type);
    int Type() const { return mType; }
    /// The cell the piece stands in, or off the board while it is removed.
    const CellIndex& Cell() const { return mCell; }
    void SetCell(const CellIndex& cell) { mCell = cell; }

    void ShowHighlight(int index);
    void HideHighlight();
    /// The ring shown, or -1 when none.
    int Highlight() const { return mHighlight; }

    /// A removed piece is hidden until a fill brings it back.
    void Hide(bool hidden);
    bool Hidden() const;

    engine::Image& GetImage() const { return *mImage; }
    engine::RectTransform& Rect() const;

    void OnPointerDown(engine::PointerEventData& event) override;
    void OnDrag(engine::PointerEventData& event) override;
    void OnPointerUp(engine::PointerEventData& event) override;

private:
    PreviewBoard* mBoard = nullptr;
    engine::Image* mImage = nullptr;
    engine::Image* mHighlightImage = nullptr;
    CellIndex mCell = OFF_BOARD_CELL;
    int mType = -1;
    int mHighlight = -1;
};

} // namespace OrbitUI
