#pragma once

#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/routine/Routine.h"
#include "presentation/OrbitPool.h"
#include "stage/KeyValuePair.h"

#include <memory>
#include <string>
#include <vector>

class GameEffects;
class GameUI;

namespace OrbitUI {
class OrbitUIElement;
class Piece;
class PlayerProgress;
} // namespace OrbitUI

/// The score effect of a removal step: coins from the board, a shake of the progress panel, a
/// score popup per removed piece and a rating popup chosen by the points.
class PlayerProgressEffects {
public:
    PlayerProgressEffects(GameUI* ui, GameEffects* effects);
    ~PlayerProgressEffects();
    PlayerProgressEffects(const PlayerProgressEffects&) = delete;
    PlayerProgressEffects& operator=(const PlayerProgressEffects&) = delete;

    /// Shakes the panel for more than three pieces and plays a coin burst per piece. Null pieces
    /// (cells that were already empty) are skipped.
    void PlayCoinEffect(const std::vector<OrbitUI::Piece*>& removedPieces);
    /// Rises from `position` with the points and goes back to its pool when it arrives.
    engine::Routine ShowScorePopup(engine::Vector3 position, int pointsPerPiece);
    /// Nothing below the first threshold; otherwise the rating that the points reach.
    engine::Routine ShowRatingPopup(int points);
    engine::Routine AnimateRatingPopup(std::string rating);

    /// The rating text for these points; false when they are below the first threshold.
    bool ChooseRating(int points, std::string& rating) const;
    /// No showing rating popup covers height y; each covers its height ± half the padding,
    /// cut to the band [min, max].
    bool IsHeightFree(int y, int min, int max, int padding) const;

    OrbitUI::PlayerProgress* playerProgUI = nullptr;
    GameEffects* effects = nullptr;
    GameUI* ui = nullptr;
    OrbitUI::OrbitUIElement* bg_scene = nullptr;
    int ratingMaxY = 640;
    int ratingMinY = 490;
    std::vector<int> scorePopupPositions;
    std::vector<std::string> currentRatings;
    std::vector<KeyValuePair> scoreTextPairs;

    /// Spare popups, made under the main canvas from the panel's templates.
    std::unique_ptr<OrbitPool> scorePopupPool;
    std::unique_ptr<OrbitPool> ratingPopupPool;

private:
    /// The band's two ends from the backdrop, ordered low to high.
    void RatingBand(int& min, int& max) const;

    /// What the template gives every rating popup: its height and its resting local x.
    float mRatingTemplateHeight = 0.0f;
    float mRatingTemplateX = 0.0f;
    engine::LifetimeWatch mBackdropWatch;
    /// Cosmetic draws keep off the game's own sequence, so the board replays the same.
    engine::RandomGenerator mRandom{0x5c0e};
};
