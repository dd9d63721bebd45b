/*
 * Runs boss battles: picks the boss levels, builds their data and throws cages from the boss onto
 * the board. Each turn Update asks ShouldThrowCage, which checks the mode, the countdown and the
 * room in cagesDictionary before IsCageAvailable fills possiblePlacesToCage. Update then marks the
 * first place on the board model through SetCage and awaits ThrowCage for the view.
 * cagesDictionary and mCageWatches share cell keys, so a cage the scene has destroyed can be told
 * from a live one. Destroying the views leaves the map filled, and LevelManager clears it
 * afterwards.
 */
#include "level/BossManager.h"

#include "background/BackgroundScene.h"
#include "board/BoardManager.h"
#include "board/BoardSize.h"
#include "core/GameManager.h"
#include "engine/Random.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TransformTweens.h"
#include "level/LevelManager.h"
#include "presentation/Board.h"
#include "presentation/Boss.h"
#include "presentation/Piece.h"
#include "stage/GameHost.h"
#include "stage/GameUI.h"
#include "stage/OrbitConstants.h"
#include "tutorial/TutorialSystem.h"

#include <cmath>
#include <string>

namespace {

OrbitConstants::Vector2Int BossFrequency() {
    return OrbitConstants::Tuning().BOSS_FREQUENCY;
}

OrbitConstants::Vector2Int BossMoves() {
    return OrbitConstants::Tuning().BOSS_MOVES;
}

BoardManager* Board() {
    return GameManager::Current<BoardManager>(ManagerTypes::BOARD);
}

void SetInputActive(bool active) {
    if (GameHost::Instance) {
        GameHost::Instance->SetInputActive(active);
    }
}

/// Throws leave this countdown; in practice the next throw waits for a freed animal.
constexpr int COUNTDOWN_AFTER_THROW = 99999;

} // namespace

BossManager::BossManager(OrbitUI::Boss* bossView, TutorialSystem* tutorial, LevelManager* lm)
    : boss(bossView), tutorialSystem(tutorial), levelManager(lm) {
    Instance = this;
    GameUI* ui = lm ? lm->ui : nullptr;
    board = ui ? ui->visualBoard : nullptr;
    if (board) {
        cageParent = &board->GetTransform();
        // A cage gets its first size before the piece it flies to is measured, so the board's
        // first piece supplies it. Without a board or pieces cageSize keeps its default.
        if (!board->pieces.empty() && board->pieces.front()) {
            if (engine::RectTransform* rect = board->pieces.front()->GetRectTransform()) {
                const engine::Rect r = rect->GetRect();
                cageSize = {r.width, r.height};
            }
        }
    }
}

BossManager::~BossManager() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

// Levels below 2 never hold a boss. Frequency -1 makes every later level one and 0 makes none,
// which also keeps the modulo from dividing by zero; with 5, levels 5, 10 and 15 match.
bool BossManager::IsBossLevel(int level) const {
    if (level < 2) {
        return false;
    }
    const int frequency = BossFrequency().x;
    if (frequency == -1) {
        return true;
    }
    if (frequency == 0) {
        return false;
    }
    return level % frequency == 0;
}

BossLevelData BossManager::GetBossLevelData(int level) const {
    std::vector<CellIndex> cells;
    if (tutorialSystem) {
        if (const Tutorial* tutorial = tutorialSystem->GetTutorial(level, TutorialType::BOSS)) {
            for (const TutorialStep& step : tutorial->tutorialSteps) {
                // Steps with a negative column name no cell and are left out. Of the cells kept,
                // the first two form the swap that breaks the cage and the next two the swap that
                // drops the animal.
                if (step.indexX >= 0) {
                    cells.push_back({step.indexX, step.indexY});
                }
            }
        }
    }
    BossLevelData data;
    if (level == BossFrequency().x) {
        data.cageStartPosition = {1, 6};
    } else {
        const int rows = board && board->grid ? board->grid->rows : BOARD_ROWS;
        const int columns = board && board->grid ? board->grid->columns : BOARD_COLUMNS;
        data.cageStartPosition = {engine::Random::Range(0, rows - 1), columns - 1};
    }
    const OrbitConstants& tuning = OrbitConstants::Tuning();
    // Rounds to the nearest whole animal, halves going to the even number in the default rounding
    // mode: 0.5 per level plus 2 at level 0 gives 4.5 at level 5, so 4.
    data.cagedGoalCount = static_cast<int32_t>(std::lrint(
        static_cast<float>(level) * tuning.BOSS_ANIMALS_PER_LEVEL + tuning.BOSS_ANIMALS_AT_0));
    data.typeToCage = engine::Random::Range(tuning.BOSS_CAGED_TYPES.x, tuning.BOSS_CAGED_TYPES.y);
    // With a frequency of 5 this holds up to level 6, so boss level 5 asks for the tutorial and
    // level 10 does not.
    data.isTutorialRequest = BossFrequency().x + 1 >= level;
    if (cells.size() >= 4) {
        data.swapToBreakCage = {cells[0], cells[1]};
        data.swapToDropAnimal = {cells[2], cells[3]};
    } else if (data.isTutorialRequest) {
        // The tutorial's swaps stay off the board; the battle itself still runs.
        mLog.Log("BossManager: the boss tutorial has fewer than four steps on the board");
    }
    return data;
}

void BossManager::SetUIActive(bool active) {
    GameUI* ui = levelManager ? levelManager->ui : nullptr;
    if (ui && ui->backgroundScene) {
        ui->backgroundScene->GetObject().SetActive(!active);
    }
    if (boss) {
        boss->GetObject().SetActive(active);
    }
    isRunning = active;
    isInitialized = active;
    DestroyCages();
}

bool BossManager::IsCageAlive(const Cell& cell, const engine::SceneObject* cage) const {
    if (!cage) {
        return false;
    }
    // Cages thrown here are watched; one put in the map by someone else is taken as it is.
    auto watch = mCageWatches.find(cell);
    return watch == mCageWatches.end() || watch->second.Alive();
}

void BossManager::DestroyCages() {
    for (auto& [cell, cage] : cagesDictionary) {
        if (IsCageAlive(cell, cage)) {
            cage->Destroy();
        }
    }
}

void BossManager::UpdateBossCageCountdown(int amount, bool isIncremental) {
    movesUntilNextThrow = isIncremental ? movesUntilNextThrow + amount : amount;
}

// Also true before the first throw, as an empty map is below maxCages. LevelManager counts moves
// down only while this holds.
bool BossManager::IsCageBroken() const {
    return static_cast<int>(cagesDictionary.size()) < maxCages;
}

bool BossManager::IsCageAvailable() {
    BoardManager* boardManager = Board();
    if (!boardManager) {
        return false;
    }
    std::vector<CellIndex> cells;
    boardManager->IsPossibleToThrowCage(cells);
    for (const CellIndex& cell : cells) {
        // Appends without clearing, so places from an earlier call stay until Update empties the
        // list after a throw.
        possiblePlacesToCage.push_back({cell[0], cell[1]});
    }
    return !possiblePlacesToCage.empty();
}

void BossManager::SetCage(const Cell& indices) {
    if (BoardManager* boardManager = Board(); boardManager && indices.size() >= 2) {
        boardManager->SetCage({indices[0], indices[1]});
    }
}

// Mode 1 throws whenever a place exists, whatever the countdown and maxCages say. Mode 0 needs a
// countdown at or below 0 and room in the map; other modes never throw. The place search comes
// last because it fills possiblePlacesToCage.
bool BossManager::ShouldThrowCage() {
    if (cageChallengeMode == 1) {
        return IsCageAvailable();
    }
    if (cageChallengeMode != 0) {
        return false;
    }
    if (movesUntilNextThrow > 0 || static_cast<int>(cagesDictionary.size()) >= maxCages) {
        return false;
    }
    return IsCageAvailable();
}

engine::Routine BossManager::Update(int level) {
    if (ShouldThrowCage()) {
        const auto moves = BossMoves();
        movesUntilNextThrow = engine::Random::Range(moves.x, moves.y);
        if (boss && boss->rectBoss) {
            engine::TransformTweens::ShakePosition(*boss->rectBoss, 1.0f, engine::Vector3::One(),
                                                   10, 90.0f, false, true);
        }
        for (const Cell& cell : possiblePlacesToCage) {
            mLog.Log("Node: (" + std::to_string(cell[0]) + ", " + std::to_string(cell[1]) + ")");
        }
        // ShouldThrowCage returned true, so the list has an entry and front() is valid. The model
        // learns of the cage before the view starts its flight.
        const Cell first = possiblePlacesToCage.front();
        SetCage(first);
        co_await ThrowCage(first);
        possiblePlacesToCage.clear();
    }
    // The turn ends here on a decided level, so the boss tutorial does not start on it;
    // hasRunTutorial stays false and a later turn can still run it.
    if (levelManager && (levelManager->IsLevelWon() || levelManager->IsLevelFailed())) {
        co_return;
    }
    if (!hasRunTutorial && tutorialSystem) {
        co_await tutorialSystem->StartBossTutorial(level);
        hasRunTutorial = true;
    }
    co_await engine::EndOfFrame{};
}

namespace {

/// The middle of the piece as drawn: a piece's pivot may sit at a corner, a cage sits centred.
engine::Vector3 CentreOf(const OrbitUI::Piece& piece) {
    const engine::RectTransform* rect = piece.GetRectTransform();
    if (!rect) {
        return piece.GetTransform().Position();
    }
    engine::Vector3 sum{0, 0, 0};
    for (const engine::Vector3& corner : rect->WorldCorners()) {
        sum = sum + corner;
    }
    return sum * 0.25f;
}

} // namespace

engine::Routine BossManager::ThrowCage(Cell index) {
    SetInputActive(false);
    OrbitUI::Piece* piece =
        board && index.size() >= 2 ? board->GetPiece(index[0], index[1]) : nullptr;
    engine::SceneObject* cage = nullptr;
    if (boss && boss->goCage.Valid()) {
        cage = boss->GetScene().Instantiate(boss->goCage, &boss->GetObject());
    }
    if (cage) {
        if (boss->rectBoss) {
            cage->GetTransform().SetPosition(boss->rectBoss->Position());
        }
        engine::RectTransform* cageRect = cage->GetRectTransform();
        if (cageRect) {
            cageRect->SetSizeDelta(cageSize);
        }
        if (!cagesDictionary.contains(index)) {
            cagesDictionary[index] = cage;
            // Overwrites because LevelManager clears cagesDictionary without touching the watches,
            // so an old cage's watch may still sit under this cell. Keeping it would make the new
            // cage look destroyed.
            mCageWatches.insert_or_assign(index, cage->Watch());
        }
        const engine::LifetimeWatch watch = cage->Watch();
        if (piece) {
            if (engine::RectTransform* pieceRect = piece->GetRectTransform();
                pieceRect && cageRect) {
                const engine::Rect r = pieceRect->GetRect();
                cageRect->SetSizeDelta({r.width, r.height});
            }
            co_await engine::TransformTweens::Move(cage->GetTransform(), CentreOf(*piece), 1.0f);
        }
        // The cage may be destroyed during the one-second flight, for example by DestroyCages, so
        // its watch is asked before the pointer is used again.
        if (watch.Alive() && cageParent) {
            cage->SetParent(&cageParent->GetObject(), true);
        }
    }
    SetInputActive(true);
    movesUntilNextThrow = COUNTDOWN_AFTER_THROW;
}

engine::SceneObject* BossManager::PopCage(const Cell& index) {
    auto it = cagesDictionary.find(index);
    if (it == cagesDictionary.end()) {
        return nullptr;
    }
    engine::SceneObject* cage = it->second;
    // Must run before the watch is erased: a cell with no watch counts as alive, so a destroyed
    // cage would be handed out.
    const bool alive = IsCageAlive(index, cage);
    cagesDictionary.erase(it);
    mCageWatches.erase(index);
    return alive ? cage : nullptr;
}
