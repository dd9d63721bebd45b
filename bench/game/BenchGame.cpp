/*
 * Starts the whole game inside a benchmark process and keeps moves playing on it. The constructor
 * installs an in-memory save, builds the engine and the scene, and runs frames until the board is
 * ready. From then on KeepPlaying, called before a frame, queues a swap and a shuffle whenever the
 * board is at rest. Saves and tweens are held in static state, which is why the destructor resets
 * them before another game is made.
 */
#include "game/BenchGame.h"

#include "board/BoardManager.h"
#include "core/GameManager.h"
#include "debug/DebugSettingsManager.h"
#include "engine/OffscreenWindow.h"
#include "engine/app/Engine.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/tween/TweenManager.h"
#include "input/UserExperienceManager.h"
#include "input/UserExperienceManagerNormal.h"
#include "level/LevelManager.h"
#include "presentation/Goal.h"
#include "presentation/GoalsContainer.h"
#include "presentation/VisualBoardManager.h"
#include "save/PlayerSaveState.h"
#include "shell/OrbitAPI.h"
#include "stage/GameUI.h"

#include <utility>

namespace benchgame {

namespace {

// Upper limit on the start-up frames. The constructor returns without an error when it is reached,
// so callers have to check Playing() first.
constexpr int START_UP_FRAMES = 1200;
constexpr int GRID = 7;

} // namespace

BenchGame::BenchGame(Renderer renderer) {
    auto store = std::make_shared<engine::MemoryPreferenceStore>();
    // The store is filled and installed before the engine and scene exist, so that start-up reads
    // this key from it and not from a store on disk.
    store->SetInt(PlayerSaveState::FIRST_RUN_KEY, 1);
    PlayerSaveState::UsePreferenceStore(store);
    engine::Engine::Options options;
    if (renderer == Renderer::OFFSCREEN_WINDOW) {
        options = benchengine::OffscreenWindowOptions(WIDTH, HEIGHT);
    } else {
        options.backend = engine::Engine::BackendKind::HEADLESS;
        options.headless.width = WIDTH;
        options.headless.height = HEIGHT;
        options.sound = false;
    }
    mEngine = std::make_unique<engine::Engine>(options);
    content::GameSceneOptions sceneOptions;
    sceneOptions.withFacade = false;
    mScene = content::BuildGameScene(mEngine->GetScene(), sceneOptions);
    // Building the scene may already have set an instance, so one is added only when there is
    // none. The flags are set before OrbitAPI is added, so they are in place when it starts.
    DebugSettingsManager* settings = DebugSettingsManager::Instance;
    if (!settings) {
        settings = mScene.apiObject->AddComponent<DebugSettingsManager>();
    }
    settings->MAIN_MENU = false;
    // Playback is measured on plain levels: a guide would hold the first one for its lesson.
    settings->CUTSCENE_0 = false;
    settings->TUTORIAL_SWAP = false;
    settings->TUTORIAL_BOOSTER = false;
    settings->TUTORIAL_BOSS = false;
    mScene.api = mScene.apiObject->AddComponent<OrbitAPI>();
    for (int i = 0; i < START_UP_FRAMES && !Playing(); ++i) {
        mEngine->RunFrame();
    }
}

BenchGame::~BenchGame() {
    // The engine goes first, so that its objects are gone before the tweens and save state they
    // may use. The pointers in mScene must not be used after this.
    mEngine.reset();
    engine::TweenManager::Default().Clear();
    OrbitAPI::playerSaveState.reset();
    PlayerSaveState::ResetSharedStores();
}

bool BenchGame::Playing() const {
    // The order matters: Moving() goes through levelManager without a check, so the null test has
    // to come before it.
    return mScene.api->IsMainLoopRunning() && UserExperienceManagerNormal::IsBoardReady &&
           mScene.api->levelManager && !Moving();
}

bool BenchGame::Moving() const {
    return !Visual().queue.empty() || Visual().IsAnimating();
}

const VisualBoardManager& BenchGame::Visual() const {
    return *mScene.api->levelManager->visualBoardManager;
}

// Can be called before every frame, since it returns at once while a move is queued or animating.
void BenchGame::KeepPlaying() {
    if (Moving()) {
        return;
    }
    TopUpMovesAndGoals();
    QueueMatchingSwap();
    mScene.api->levelManager->AnimateBoardShuffle();
    mMoves += 2;
}

void BenchGame::TopUpMovesAndGoals() {
    LevelManager& level = *mScene.api->levelManager;
    level.UpdateMovesLeft(99, false);
    if (mScene.ui->goalsContainer) {
        for (const OrbitUI::Goal* goal : mScene.ui->goalsContainer->goals) {
            level.UpdateGoalBackendTarget(goal->id, 999, false);
            level.UpdateGoal(goal->id, 999, false);
        }
    }
}

// Tries each cell with its neighbour in the next column, then in the next row. That covers all 84
// neighbouring pairs of a 7 x 7 board once, as the other two directions would repeat them.
void BenchGame::QueueMatchingSwap() {
    GameManager& core = *mScene.api->gameManager;
    BoardManager& board = *core.Get<BoardManager>(ManagerTypes::BOARD);
    auto* ux = core.Get<UserExperienceManager>(ManagerTypes::USER_EXPERIENCE);
    for (int row = 0; row < GRID; ++row) {
        for (int column = 0; column < GRID; ++column) {
            for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
                if (column + dx >= GRID || row + dy >= GRID) {
                    continue;
                }
                // Emptied before each try, so that packets found afterwards can only come from
                // this swap.
                mPackets.clear();
                board.DoSwap({float(column), float(row)}, {float(column + dx), float(row + dy)},
                             mPackets);
                if (!mPackets.empty()) {
                    mScene.api->ProcessBoardMoves(mPackets, *ux, false);
                    return;
                }
            }
        }
    }
}

} // namespace benchgame
