/*
 * Lends pooled scene objects out as pieces and takes them back, reporting a missing one as
 * failure.
 */
#include "presentation/PiecePool.h"

#include "engine/scene/SceneObject.h"
#include "presentation/Piece.h"

OrbitUI::Piece* PiecePool::GetPiece() {
    engine::SceneObject* obj = Pop();
    return obj ? obj->GetComponent<OrbitUI::Piece>() : nullptr;
}

bool PiecePool::ReturnPiece(OrbitUI::Piece* piece) {
    return piece && ReturnToPool(&piece->GetObject());
}
