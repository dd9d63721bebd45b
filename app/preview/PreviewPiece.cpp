/*
 * Draws one piece with its ring and passes pointer events, with their screen position, to the
 * board, which decides what they mean. Setup must run first, because the sprite, ring and pointer
 * methods use the stored pointers unchecked.
 */
#include "preview/PreviewPiece.h"

#include "preview/PreviewArt.h"
#include "preview/PreviewBoard.h"

#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"

namespace OrbitUI {

void PreviewPiece::Setup(PreviewBoard& board, engine::Image& image, engine::Image& highlight) {
    mBoard = &board;
    mImage = &image;
    mHighlightImage = &highlight;
    HideHighlight();
}

void PreviewPiece::SetType(int type) {
    // A type out of range changes neither mType nor the sprite, so the piece keeps its last look.
    // Type() stays -1 until a valid one arrives.
    if (type < 0 || type >= PreviewArt::PIECE_KINDS) {
        return;
    }
    mType = type;
    mImage->SetSprite(PreviewArt::PieceName(type));
}

void PreviewPiece::ShowHighlight(int index) {
    mHighlight = index;
    // Any index other than HIGHLIGHT_PRESSED gets the partner ring, though Highlight() reports the
    // index as given.
    mHighlightImage->SetSprite(index == HIGHLIGHT_PRESSED ? PreviewArt::HIGHLIGHT_PRESSED
                                                          : PreviewArt::HIGHLIGHT_PARTNER);
    mHighlightImage->GetObject().SetActive(true);
}

void PreviewPiece::HideHighlight() {
    mHighlight = -1;
    mHighlightImage->GetObject().SetActive(false);
}

void PreviewPiece::Hide(bool hidden) {
    GetObject().SetActive(!hidden);
}

bool PreviewPiece::Hidden() const {
    return !GetObject().ActiveSelf();
}

engine::RectTransform& PreviewPiece::Rect() const {
    return *GetRectTransform();
}

void PreviewPiece::OnPointerDown(engine::PointerEventData& event) {
    mBoard->PiecePressed(*this, event.position);
}

void PreviewPiece::OnDrag(engine::PointerEventData& event) {
    mBoard->PieceDragged(*this, event.position);
}

void PreviewPiece::OnPointerUp(engine::PointerEventData& event) {
    mBoard->PieceReleased(*this, event.position);
}

} // namespace OrbitUI
