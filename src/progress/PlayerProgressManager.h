#pragma once

#include "engine/routine/Routine.h"
#include "progress/PlayerProgressEffects.h"
#include "save/PlayerProgressSaveState.h"

#include <memory>
#include <vector>

class GameEffects;
class GameUI;

namespace OrbitUI {
class Piece;
class PlayerProgress;
} // namespace OrbitUI

/// The player's level and score: kept, shown on the progress panel and saved on every change.
class PlayerProgressManager {
public:
    PlayerProgressManager(GameUI* ui, GameEffects* effects);
    PlayerProgressManager(const PlayerProgressManager&) = delete;
    PlayerProgressManager& operator=(const PlayerProgressManager&) = delete;

    /// Adds (incremental) or sets; a negative amount is ignored either way.
    void UpdateScore(int amount, bool isIncremental);
    /// Adds (incremental) or sets; a negative amount is ignored either way.
    void UpdateLevel(int amount, bool isIncremental);
    int GetScore() const { return score; }
    int GetLevel() const { return level; }

    /// The score effect of one removal step; start it on the facade without waiting.
    engine::Routine PlayScoreEffect(std::vector<OrbitUI::Piece*> removedPieces, int points);

    OrbitUI::PlayerProgress* playerProgressUI = nullptr;
    std::unique_ptr<PlayerProgressSaveState> saveState;
    std::unique_ptr<PlayerProgressEffects> ppEffects;
    int score = 0;
    int level = 0;
};
