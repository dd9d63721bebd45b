/*
 * Holds the score and level and passes each accepted change on in one order: the field, the panel
 * text if there is one, then the save. A removal's effect is split here into coins, a separate
 * popup routine per piece and a rating that this routine waits for.
 */
#include "progress/PlayerProgressManager.h"

#include "engine/ListPool.h"
#include "engine/Math.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "presentation/Piece.h"
#include "progress/PlayerProgress.h"
#include "stage/GameHost.h"
#include "stage/GameUI.h"

#include <algorithm>
#include <string>

PlayerProgressManager::PlayerProgressManager(GameUI* ui, GameEffects* effects)
    : playerProgressUI(ui ? ui->playerProgress : nullptr),
      saveState(std::make_unique<PlayerProgressSaveState>()),
      ppEffects(std::make_unique<PlayerProgressEffects>(ui, effects)) {}

void PlayerProgressManager::UpdateScore(int amount, bool isIncremental) {
    if (amount < 0) {
        return;
    }
    // The sum stops at the int limit instead of wrapping, so a large addition can't turn the score
    // negative.
    score = isIncremental ? engine::Mathf::AddSaturated(score, amount) : amount;
    if (playerProgressUI && playerProgressUI->textScore) {
        playerProgressUI->textScore->SetText(std::to_string(score));
    }
    saveState->SaveScore(score);
}

void PlayerProgressManager::UpdateLevel(int amount, bool isIncremental) {
    if (amount < 0) {
        return;
    }
    level = isIncremental ? engine::Mathf::AddSaturated(level, amount) : amount;
    if (playerProgressUI && playerProgressUI->textLevel) {
        playerProgressUI->textLevel->SetText("MISSION " + std::to_string(level));
    }
    saveState->SaveLevel(level);
}

engine::Routine PlayerProgressManager::PlayScoreEffect(std::vector<OrbitUI::Piece*> removedPieces,
                                                       int points) {
    PlayerProgressEffects& fx = *ppEffects;
    fx.PlayCoinEffect(removedPieces);
    // Whole-number share over the list's length, null entries included: 100 points over 3 entries
    // show 33 each. The max avoids dividing by zero for an empty list.
    const int perPiece = points / std::max(static_cast<int>(removedPieces.size()), 1);
    GameHost* host = GameHost::Instance;
    for (const OrbitUI::Piece* piece : removedPieces) {
        if (!piece) {
            continue;
        }
        const engine::Vector3 at = piece->image ? piece->image->GetTransform().Position()
                                                : piece->GetTransform().Position();
        if (host) {
            host->StartRoutine(fx.ShowScorePopup(at, perPiece));
        }
    }
    // The pieces have been read by now and the popups carry only positions, so the list can go
    // back before the wait.
    engine::ListPool<OrbitUI::Piece*>::Give(std::move(removedPieces));
    co_await fx.ShowRatingPopup(points);
}
