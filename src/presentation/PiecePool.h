#pragma once

#include "presentation/OrbitPool.h"

namespace OrbitUI {
class Piece;
}

/// The board's spare pieces, used for effects that need a piece of their own (goal flights).
class PiecePool : public OrbitPool {
public:
    PiecePool(engine::Prefab obj, engine::SceneObject* parent, int initial_size)
        : OrbitPool(std::move(obj), parent, initial_size) {}

    /// The Piece of a popped object (activated); nullptr when the copy carries none.
    OrbitUI::Piece* GetPiece();
    /// Returns the piece's object.
    bool ReturnPiece(OrbitUI::Piece* piece);
};
