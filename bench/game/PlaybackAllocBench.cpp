// Heap allocations of the board view's playback frames, headless, once every pool has been used,
// told apart by what starts in the frame: frames that start a step of a move, and the others
// (where only what already plays moves on).

#include "model/AllocationCounter.h"

#include "board/BoardManager.h"
#include "content/GameScene.h"
#include "control/UserExperienceManager.h"
#include "control/UserExperienceManagerNormal.h"
#include "core/GameManager.h"
#include "engine/app/Engine.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/tween/TweenManager.h"
#include "level/LevelManager.h"
#include "presentation/Goal.h"
#include "presentation/GoalsContainer.h"
#include "presentation/VisualBoardManager.h"
#include "save/PlayerSaveState.h"
#include "shell/DebugSettingsManager.h"
#include "shell/GameUI.h"
#include "shell/OrbitAPI.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int START_UP_FRAMES = 1200;
// Long enough for every pool, list and ring of the playback to have reached its largest size.
constexpr int WARM_UP_MOVES = 1000;
constexpr int GRID = 7;

/// The game started headless up to its main loop, kept playing: a swap's cascade with a shuffle
/// right behind it, moves and goals topped up so that no level end interrupts the playback.
class PlaybackGame {
public:
    PlaybackGame() {
        auto store = std::make_shared<engine::MemoryPreferenceStore>();
        store->SetInt(PlayerSaveState::FIRST_RUN_KEY, 1);
        PlayerSaveState::UsePreferenceStore(store);
        engine::Engine::Options options;
        options.backend = engine::Engine::BackendKind::HEADLESS;
        options.headless.width = 1080;
        options.headless.height = 1920;
        options.sound = false;
        mEngine = std::make_unique<engine::Engine>(options);
        content::GameSceneOptions sceneOptions;
        sceneOptions.withFacade = false;
        mScene = content::BuildGameScene(mEngine->GetScene(), sceneOptions);
        DebugSettingsManager* settings = DebugSettingsManager::Instance;
        if (!settings) {
            settings = mScene.apiObject->AddComponent<DebugSettingsManager>();
        }
        settings->MAIN_MENU = false;
        mScene.api = mScene.apiObject->AddComponent<OrbitAPI>();
        for (int i = 0; i < START_UP_FRAMES && !Ready(); ++i) {
            mEngine->RunFrame();
        }
    }
    ~PlaybackGame() {
        mEngine.reset();
        engine::TweenManager::Default().Clear();
        OrbitAPI::playerSaveState.reset();
        PlayerSaveState::ResetSharedStores();
    }

    bool Ready() const {
        return mScene.api->IsMainLoopRunning() && UserExperienceManagerNormal::IsBoardReady &&
               mScene.api->levelManager && !Moving();
    }
    const VisualBoardManager& Visual() const {
        return *mScene.api->levelManager->visualBoardManager;
    }
    bool Moving() const { return !Visual().queue.empty() || Visual().IsAnimating(); }

    /// Queues a clearing swap and a shuffle once the last ones have played.
    void KeepPlaying() {
        if (Moving()) {
            return;
        }
        LevelManager& level = *mScene.api->levelManager;
        level.UpdateMovesLeft(99, false);
        if (mScene.ui->goalsContainer) {
            for (const OrbitUI::Goal* goal : mScene.ui->goalsContainer->goals) {
                level.UpdateGoalBackendTarget(goal->id, 999, false);
                level.UpdateGoal(goal->id, 999, false);
            }
        }
        QueueMatchingSwap();
        level.AnimateBoardShuffle();
        mMoves += 2;
    }

    engine::Engine& Engine() { return *mEngine; }
    long Moves() const { return mMoves; }

private:
    void QueueMatchingSwap() {
        GameManager& core = *mScene.api->gameManager;
        BoardManager& board = *core.Get<BoardManager>(ManagerTypes::BOARD);
        auto* ux = core.Get<UserExperienceManager>(ManagerTypes::USER_EXPERIENCE);
        for (int row = 0; row < GRID; ++row) {
            for (int column = 0; column < GRID; ++column) {
                for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
                    if (column + dx >= GRID || row + dy >= GRID) {
                        continue;
                    }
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

    std::unique_ptr<engine::Engine> mEngine;
    content::GameScene mScene;
    BoardPacketList mPackets;
    long mMoves = 0;
};

/// Allocations per playing frame: over all of them, over the frames that start no step, and
/// over the frames in which nothing new (no tween, sequence or routine) starts at all.
void BM_PlaybackAllocationsByFrame(benchmark::State& state) {
    PlaybackGame game;
    if (!game.Ready()) {
        state.SkipWithError("the game did not reach its main loop");
        return;
    }
    for (int frame = 0; game.Moves() < WARM_UP_MOVES && frame < 1000000; ++frame) {
        game.KeepPlaying();
        game.Engine().RunFrame();
    }
    const engine::TweenManager& tweens = engine::TweenManager::Default();
    const engine::RoutineRunner& routines = engine::RoutineRunner::Default();
    struct Tally {
        uint64_t allocations = 0;
        uint64_t frames = 0;
        uint64_t allocatingFrames = 0;
        void Add(uint64_t count) {
            allocations += count;
            ++frames;
            allocatingFrames += count > 0 ? 1 : 0;
        }
        double PerFrame() const {
            return frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
        }
    };
    Tally playing, noStep, nothingNew;
    for (auto _ : state) {
        game.KeepPlaying();
        const bool moving = game.Moving();
        const long steps = game.Visual().stepsStarted;
        const uint64_t tweensMade = tweens.Made();
        const uint64_t routinesStarted = routines.Started();
        uint64_t count = 0;
        {
            benchalloc::AllocationScope scope;
            game.Engine().RunFrame();
            count = scope.Count();
        }
        if (!moving) {
            continue;
        }
        playing.Add(count);
        if (game.Visual().stepsStarted == steps) {
            noStep.Add(count);
            if (tweens.Made() == tweensMade && routines.Started() == routinesStarted) {
                nothingNew.Add(count);
            }
        }
    }
    state.counters["allocs/frame"] = playing.PerFrame();
    state.counters["allocs/frame_no_step"] = noStep.PerFrame();
    state.counters["allocs/frame_nothing_new"] = nothingNew.PerFrame();
    state.counters["allocating_frames"] = static_cast<double>(playing.allocatingFrames);
    state.counters["playing_frames"] = static_cast<double>(playing.frames);
    state.counters["no_step_frames"] = static_cast<double>(noStep.frames);
    state.counters["nothing_new_frames"] = static_cast<double>(nothingNew.frames);
    state.counters["moves"] = static_cast<double>(game.Moves());
}
BENCHMARK(BM_PlaybackAllocationsByFrame)->Iterations(3000);

} // namespace
