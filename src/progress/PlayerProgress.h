#pragma once

#include "engine/scene/Prefab.h"
#include "ui/OrbitUIElement.h"
#include "ui/OrbitWindow.h"

namespace engine {
class Image;
class Text;
class Transform;
} // namespace engine

namespace OrbitUI {

/// The level, score and moves panel, with the templates of the score and rating popups.
class PlayerProgress : public OrbitUIElement {
public:
    engine::Text* textLevel = nullptr;
    engine::Text* textScore = nullptr;
    /// Written by the level flow.
    engine::Text* textMovesLeft = nullptr;
    /// Where the coins of a score effect gather.
    engine::Transform* centerPoint = nullptr;
    /// Copies carry a PopupRating.
    engine::Prefab ratingPopup;
    /// Copies carry a PopupScore.
    engine::Prefab scorePopup;
    engine::Image* topBar = nullptr;
    engine::Image* bottomBar = nullptr;
    engine::Image* scoreIcon = nullptr;
    engine::Image* scoreBarImage = nullptr;
};

/// A word of praise that slides in over the backdrop after a removal.
class PopupRating : public OrbitWindow {
public:
    engine::Text* textRating = nullptr;
};

/// The small number that rises from a removed piece.
class PopupScore : public OrbitWindow {
public:
    engine::Text* textPoints = nullptr;
};

} // namespace OrbitUI
