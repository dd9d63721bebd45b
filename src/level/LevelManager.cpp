/*
 * Owns the managers of a running game and leads each level from set-up to win or restart.
 * SetupFrontend restores the saved level and StartGame opens play; Update then plays the queued
 * board moves and either restarts, goes on to the next level, or runs the boss turn and the
 * shuffle check. ProcessBoardMove and QueueLevelSetUp only queue packets, which play when Update
 * awaits visualBoardManager. Moves and goals read the boss data, so both set-up routines make them
 * after RunBossBattle has finished. mIsLevelEnding marks the time in which a level is being
 * replaced.
 */
#include "level/LevelManager.h"

#include "background/BackgroundSceneManager.h"
#include "board/BoardManager.h"
#include "board/GridType.h"
#include "core/GameManager.h"
#include "debug/DebugSettingsManager.h"
#include "engine/Random.h"
#include "engine/scene/Layers.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "input/UserExperienceManager.h"
#include "level/BoosterManager.h"
#include "level/BossManager.h"
#include "level/GoalManager.h"
#include "presentation/AnimUtils.h"
#include "presentation/Board.h"
#include "presentation/BoosterContainer.h"
#include "presentation/GoalsContainer.h"
#include "presentation/Piece.h"
#include "presentation/VisualBoardManager.h"
#include "progress/PlayerProgress.h"
#include "progress/PlayerProgressManager.h"
#include "stage/GameHost.h"
#include "stage/GameUI.h"
#include "stage/OrbitConstants.h"
#include "tutorial/CutSceneManager.h"
#include "tutorial/TutorialSystem.h"
#include "ui/OrbitGrid.h"
#include "ui/OrbitWindow.h"

namespace {

UserExperienceManager* UserExperience() {
    return GameManager::Current<UserExperienceManager>(ManagerTypes::USER_EXPERIENCE);
}

BoardManager* BoardModel() {
    return GameManager::Current<BoardManager>(ManagerTypes::BOARD);
}

void SetInputActive(bool active) {
    if (GameHost::Instance) {
        GameHost::Instance->SetInputActive(active);
    }
}

} // namespace

LevelManager::LevelManager(GameUI* gameUI, GameEffects* gameEffects)
    : ui(gameUI), effects(gameEffects) {
    if (ui) {
        missionSuccessWindow = ui->windowMissionSuccess;
        missionFailedWindow = ui->windowMissionFailed;
    }
    // The order matters: the booster, boss and cutscene managers are given the tutorial system's
    // pointer, so it is made before them. BossManager also reads this object's ui while it is
    // built.
    visualBoardManager = std::make_unique<VisualBoardManager>(this, ui, effects);
    tutorialSystem = std::make_unique<TutorialSystem>(ui, effects, this);
    playerProgressManager = std::make_unique<PlayerProgressManager>(ui, effects);
    goalManager = std::make_unique<GoalManager>(ui ? ui->goalsContainer : nullptr, this);
    boosterManager =
        std::make_unique<BoosterManager>(ui ? ui->boosterContainer : nullptr, tutorialSystem.get());
    bossManager =
        std::make_unique<BossManager>(ui ? ui->boss : nullptr, tutorialSystem.get(), this);
    backgroundScene = std::make_unique<BackgroundSceneManager>(ui);
    cutSceneManager = std::make_unique<CutSceneManager>(ui, tutorialSystem.get());
    currentLevelState = std::make_unique<LevelManagerState>();
    backgroundScene->FitToScreen();
    if (ui && ui->playerProgress) {
        textMovesLeft = ui->playerProgress->textMovesLeft;
    }
}

// Defined where the managers' full types are included, which unique_ptr needs to delete them.
LevelManager::~LevelManager() = default;

// --- operations ---

int LevelManager::GetLevel() const {
    return playerProgressManager->GetLevel();
}

int LevelManager::GetScore() const {
    return playerProgressManager->GetScore();
}

bool LevelManager::IsBossLevel() const {
    return bossManager->IsBossLevel(GetLevel());
}

// The product is cut to a whole number: level 10 at difficulty 1 gives 22.5, so 22 moves. On a
// boss level, 2 moves per animal and 5 caged animals add 10. The animal count comes from the
// current bossData, whichever level is passed.
int LevelManager::GetMovesAllowed(int level) const {
    const float difficulty = OrbitConstants::Tuning().GAME_MOVES_DIFFICULTY;
    int moves = static_cast<int>((static_cast<float>(level) * 0.25f + 20.0f) * difficulty);
    if (bossManager->IsBossLevel(level)) {
        moves +=
            OrbitConstants::Tuning().BOSS_MOVES_PER_ANIMAL * bossManager->bossData.cagedGoalCount;
    }
    return moves;
}

// The count may drop below zero; Update treats that like zero.
void LevelManager::UpdateMovesLeft(int amount, bool isIncremental) {
    movesLeft = isIncremental ? movesLeft + amount : amount;
    if (textMovesLeft) {
        textMovesLeft->SetText(std::to_string(movesLeft) + " moves left");
    }
}

bool LevelManager::ProcessBoardMove(const Packets& packets, UserExperienceManager* ueManager,
                                    bool isBooster) {
    if (ueManager && !visualBoardManager->ueManager) {
        visualBoardManager->ueManager = ueManager;
    }
    visualBoardManager->QueuePackets(packets, isBooster);
    // An empty packet list is no move, and the countdown rests while the map holds maxCages cages.
    // Booster moves count as well.
    if (!packets.empty() && IsBossLevel() && bossManager->IsCageBroken()) {
        bossManager->UpdateBossCageCountdown(-1, true);
    }
    return false;
}

int LevelManager::GetPoints(int piecesRemoved) const {
    // Indexes 0 to 2 serve 3, 4 and 5 pieces, and index 3 serves every other count. Four pieces at
    // a rate of 20 score 80.
    const int index = piecesRemoved >= 3 && piecesRemoved <= 5 ? piecesRemoved - 3 : 3;
    return piecesRemoved * scoreArray[index];
}

int LevelManager::AddToScore(int piecesRemoved) {
    const int points = GetPoints(piecesRemoved);
    UpdateScore(points, true);
    return points;
}

void LevelManager::UpdateScore(int amount, bool isIncremental) {
    playerProgressManager->UpdateScore(amount, isIncremental);
}

void LevelManager::AddCoinPrize(int coins) {
    if (coins <= 0) {
        return;
    }
    UpdateScore(coins, true);
    // A restart returns to the score the level began with: the prize is part of it now.
    if (currentLevelState) {
        currentLevelState->score = engine::Mathf::AddSaturated(currentLevelState->score, coins);
    }
}

// Returns null for a booster move or when no match ranks above THREE in the enum's order.
// Otherwise the pointer leads to the reward kept in BoosterManager, which the next conversion
// overwrites, so it must be read before then.
const BoosterReward*
LevelManager::RewardBoosters(const std::vector<std::vector<OrbitUI::Piece*>>& matches,
                             const std::vector<MatchType>& matchTypes, bool isBoosterMove) {
    if (isBoosterMove) {
        return nullptr;
    }
    bool earnsAny = false;
    for (MatchType type : matchTypes) {
        earnsAny = earnsAny || static_cast<int>(type) > static_cast<int>(MatchType::THREE);
    }
    if (!earnsAny) {
        return nullptr;
    }
    std::vector<engine::Vector3>& positions = mRewardPositions;
    positions.clear();
    for (const auto& pieces : matches) {
        // One position is stored per match, even for an empty one, so indexes stay in step with
        // the matches. Three pieces give index 1 and four give index 2; an empty list or a null
        // piece gives a default vector.
        const std::size_t middle = pieces.size() / 2;
        positions.push_back(middle < pieces.size() && pieces[middle]
                                ? pieces[middle]->GetTransform().Position()
                                : engine::Vector3{});
    }
    return &boosterManager->ConvertToBoosterReward(matchTypes, positions);
}

bool LevelManager::IsBoardInPlay() const {
    return tutorialSystem->IsTutorialRunning() || IsLevelInPlay();
}

// Also false while the level is being replaced or a set-up waits to be played, which goals and
// moves alone could not tell.
bool LevelManager::IsLevelInPlay() const {
    return !mIsLevelEnding && !visualBoardManager->IsSetUpPending() && !IsLevelWon() &&
           !IsLevelFailed();
}

// Turns false while the success window is open, even with the goals met, so the same win is not
// reported again behind it.
bool LevelManager::IsLevelWon() const {
    const bool windowOpen = missionSuccessWindow && missionSuccessWindow->IsOpen();
    return goalManager->IsGoalsCompleted() && !windowOpen;
}

void LevelManager::AnimateInvalidSwap(engine::Vector2 startInput, engine::Vector2 endInput) {
    if (GameHost::Instance) {
        GameHost::Instance->StartRoutine(AnimateSwap(startInput, endInput));
    }
}

void LevelManager::AnimateBoardShuffle() {
    BoardManager* board = BoardModel();
    if (!board) {
        return;
    }
    Packets packets;
    // The model is shuffled at once; the packets let the views catch up when Update plays them.
    board->ShuffleBoard(packets);
    QueueLevelSetUp(std::move(packets));
}

void LevelManager::QueueLevelSetUp(Packets packets) {
    if (!visualBoardManager->ueManager) {
        visualBoardManager->ueManager = UserExperience();
    }
    visualBoardManager->QueuePackets(std::move(packets), false,
                                     VisualBoardManager::MoveCost::SET_UP);
}

void LevelManager::UpdateBooster(int typeID, int amount, bool isIncremental) {
    boosterManager->AddToBooster(typeID, amount, isIncremental);
}

void LevelManager::UpdateGoal(const std::string& id, int amount, bool isIncremental) {
    goalManager->Update(id, amount, isIncremental);
}

void LevelManager::UpdateGoalBackendTarget(const std::string& id, int amount, bool isIncremental) {
    goalManager->UpdateBackendGoalTarget(id, amount, isIncremental);
}

void LevelManager::ResetBossUI() {
    if (!IsBossLevel()) {
        StopBossBattle();
        return;
    }
    // SetUIActive destroys the cage views through the map, so the map is cleared only after it;
    // clearing first would lose the pointers and leave the views in the scene. In mode 0,
    // countdown 0 lets a cage be thrown on the next boss turn.
    bossManager->SetUIActive(true);
    bossManager->UpdateBossCageCountdown(0, false);
    bossManager->cagesDictionary.clear();
}

void LevelManager::StopBossBattle() {
    bossManager->SetUIActive(false);
    bossManager->DestroyCages();
    bossManager->cagesDictionary.clear();
    bossManager->UpdateBossCageCountdown(0, false);
}

// --- what the board's views ask ---

engine::SceneObject* LevelManager::PopCage(const Cell& cell) {
    return BossManager::Instance ? BossManager::Instance->PopCage(cell) : nullptr;
}

void LevelManager::ThrowCagesAtNextMove() {
    if (BossManager::Instance) {
        // The countdown no longer holds the throw back, but in mode 0 a full map still does.
        BossManager::Instance->movesUntilNextThrow = 0;
    }
}

// --- what goal generation reads ---

int LevelManager::GetCagedGoalCount() const {
    return bossManager->bossData.cagedGoalCount;
}

std::vector<GoalLevelSource::SpritePtr> LevelManager::GetBoardPieceSprites() const {
    std::vector<SpritePtr> sprites;
    OrbitUI::Board* board = ui ? ui->visualBoard : nullptr;
    if (!board || !board->grid) {
        return sprites;
    }
    // The sprite of each piece's type on this level, not the one it may still show from the
    // last: an animal left over from a boss level is no colour a normal level can ask for.
    const bool boss = IsBossLevel();
    for (int row = 0; row < board->grid->rows; ++row) {
        for (int column = 0; column < board->grid->columns; ++column) {
            OrbitUI::Piece* piece = board->GetPiece(column, row);
            const bool counts =
                piece && piece->image &&
                (boss || piece->imageType < static_cast<int>(GridType::MAX_NORMAL_TYPES));
            // Every cell adds an entry, null where the piece does not count; the goal code skips
            // the nulls. The row order also decides which sprite appears last, the one a boss goal
            // takes.
            sprites.push_back(counts ? piece->GetSprite(piece->imageType, boss) : nullptr);
        }
    }
    return sprites;
}

GoalLevelSource::SpritePtr LevelManager::GetMatchAnySprite() const {
    OrbitUI::Board* board = ui ? ui->visualBoard : nullptr;
    return board && board->grid ? board->grid->matchAnySprite : nullptr;
}

// --- routines ---

engine::Routine LevelManager::SetupFrontend() {
    // The saved level must be in place first: the boss check, the moves and the goals below all
    // read it through GetLevel.
    playerProgressManager->UpdateLevel(playerProgressManager->saveState->GetLevel(), false);
    playerProgressManager->UpdateScore(playerProgressManager->saveState->GetScore(), false);
    visualBoardManager->ueManager = UserExperience();
    ResetBossUI();
    boosterManager->CreateBoosters();
    co_await RunBossBattle(GetLevel());
    UpdateMovesLeft(GetMovesAllowed(GetLevel()), false);
    goalManager->CreateGoals(GetLevel());
}

engine::Routine LevelManager::StartGame() {
    co_await cutSceneManager->Run(GetLevel());
    const DebugSettings& settings = DebugSettingsManager::Current();
    if (settings.TUTORIAL_SWAP && !settings.CUTSCENE_0) {
        co_await tutorialSystem->StartTutorial(0);
    }
    co_await engine::NextFrame{};
    if (GetLevel() > 0) {
        backgroundScene->UpdateScene();
    }
    // The toggle runs only while the board is inactive, so a board already shown is left alone.
    if (ui && ui->board && !ui->board->GetObject().ActiveSelf()) {
        ui->ToggleActiveElements(engine::Layers::FromName("Menu"));
    }
    currentLevelState->Update(GetLevel(), GetScore(), movesLeft);
}

engine::Routine LevelManager::Update() {
    co_await engine::EndOfFrame{};
    const long long played = visualBoardManager->playedMoves;
    co_await visualBoardManager->Update();
    // Comparing the counter from before and after the await tells whether a move was played. The
    // or keeps an earlier mark that has not been dealt with yet.
    mIsBoardUnchecked = mIsBoardUnchecked || visualBoardManager->playedMoves != played;
    // Meeting the goals with the last move is a win, since running out of moves only counts while
    // IsLevelWon is false.
    if (movesLeft <= 0 && !IsLevelWon()) {
        // The flag spans the whole await, so IsLevelInPlay reads false in every frame the restart
        // takes. The save comes after it and so includes what the restart changed.
        mIsLevelEnding = true;
        co_await RestartLevel();
        mIsLevelEnding = false;
        if (GameHost::Instance) {
            GameHost::Instance->SaveGame();
        }
    } else if (IsLevelWon()) {
        mIsLevelEnding = true;
        co_await NextLevel();
        mIsLevelEnding = false;
        if (GameHost::Instance) {
            GameHost::Instance->SaveGame();
        }
    } else {
        if (IsBossLevel()) {
            co_await bossManager->Update(GetLevel());
        }
        // A level won or lost on this move has been judged above; its next board is checked
        // once the shuffle that starts it has played.
        co_await ShuffleIfStuck();
    }
}

engine::Routine LevelManager::RunLevel() {
    boosterManager->SetBoostersActive(true);
    ResetBossUI();
    co_await RunBossBattle(GetLevel());
    const int moves = GetMovesAllowed(GetLevel());
    boosterManager->CreateBoosters();
    // Goals can be made before UpdateSprites has run because GetBoardPieceSprites goes by each
    // piece's type, not by the sprite it shows.
    goalManager->CreateGoals(GetLevel());
    UpdateMovesLeft(moves, false);
    // Recorded after UpdateMovesLeft; any earlier it would keep the moves left over from the level
    // before.
    currentLevelState->Update(GetLevel(), GetScore(), movesLeft);
    co_await visualBoardManager->UpdateSprites();
    co_await engine::WaitSecondsRealtime{0.25f};
}

engine::Routine LevelManager::AnimateSwap(engine::Vector2 startInput, engine::Vector2 endInput) {
    // Input and the animation flag are set back at the end even when a piece or its rect is
    // missing and no swap plays.
    SetInputActive(false);
    visualBoardManager->isExternalAnimationRunning = true;
    OrbitUI::Piece* start = visualBoardManager->GetPiece(static_cast<int>(startInput.x),
                                                         static_cast<int>(startInput.y));
    OrbitUI::Piece* end =
        visualBoardManager->GetPiece(static_cast<int>(endInput.x), static_cast<int>(endInput.y));
    const float speed = OrbitConstants::Tuning().SWAP_SPEED;
    engine::RectTransform* startRect = start ? start->GetRectTransform() : nullptr;
    engine::RectTransform* endRect = end ? end->GetRectTransform() : nullptr;
    if (startRect && endRect) {
        // There, then the same swap again, which brings them back.
        co_await AnimUtils::AnimatedSwapWith(*startRect, *endRect, speed, engine::Ease::OUT_QUAD);
        co_await AnimUtils::AnimatedSwapWith(*startRect, *endRect, speed, engine::Ease::OUT_QUAD);
    }
    SetInputActive(true);
    visualBoardManager->isExternalAnimationRunning = false;
}

// Checks once a frame and finishes at once when no tutorial is running.
engine::Routine LevelManager::WaitForTutorial() {
    while (tutorialSystem->IsTutorialRunning()) {
        co_await engine::EndOfFrame{};
    }
}
