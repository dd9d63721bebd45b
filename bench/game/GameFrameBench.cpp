// The real game's board view while moves play back: the cost of a frame (update and render at
// 1080 x 1920 offscreen) against a bare pass drawing the same quads, and the heap allocations
// of playback frames once the pools are warm.

#include "engine/BareQuadPass.h"
#include "model/AllocationCounter.h"

#include "board/BoardManager.h"
#include "board/BoardManagerStateBasic.h"
#include "content/GameScene.h"
#include "control/UserExperienceManager.h"
#include "control/UserExperienceManagerNormal.h"
#include "core/GameManager.h"
#include "engine/app/Engine.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "level/LevelManager.h"
#include "presentation/Board.h"
#include "presentation/Goal.h"
#include "presentation/GoalsContainer.h"
#include "presentation/Piece.h"
#include "presentation/VisualBoardManager.h"
#include "save/PlayerSaveState.h"
#include "shell/DebugSettingsManager.h"
#include "shell/GameUI.h"
#include "shell/OrbitAPI.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>

namespace {

constexpr int WIDTH = 1080;
constexpr int HEIGHT = 1920;
constexpr int START_UP_FRAMES = 1200;

/// The game as the program runs it, on an offscreen window or headless, started up to the main
/// loop on a device that has launched before (no first-run wait).
class BenchGame {
public:
    explicit BenchGame(bool window) {
        auto store = std::make_shared<engine::MemoryPreferenceStore>();
        store->SetInt(PlayerSaveState::FIRST_RUN_KEY, 1);
        PlayerSaveState::UsePreferenceStore(store);
        engine::Engine::Options options;
        if (window) {
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
            options.backend = engine::Engine::BackendKind::SDL;
            options.window.width = WIDTH;
            options.window.height = HEIGHT;
            options.window.hidden = true;
            options.window.vsync = false;
            options.window.frameCap = 0;
            options.window.fixedFrameStep = 1.0 / 60.0;
        } else {
            options.backend = engine::Engine::BackendKind::HEADLESS;
            options.headless.width = WIDTH;
            options.headless.height = HEIGHT;
        }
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
        for (int i = 0; i < START_UP_FRAMES && !Playing(); ++i) {
            mEngine->RunFrame();
        }
    }
    ~BenchGame() {
        mEngine.reset();
        engine::TweenManager::Default().Clear();
        OrbitAPI::playerSaveState.reset();
        PlayerSaveState::ResetSharedStores();
    }

    bool Playing() const {
        return mScene.api->IsMainLoopRunning() && UserExperienceManagerNormal::IsBoardReady &&
               mScene.api->levelManager && !Moving();
    }
    bool Moving() const {
        const VisualBoardManager& visual = *mScene.api->levelManager->visualBoardManager;
        return !visual.queue.empty() || visual.IsAnimating();
    }

    /// Queues the first swap that clears something, as a released piece would, keeping the
    /// level going (moves and goals topped up so no level end interrupts the playback).
    bool QueueMatchingSwap() {
        LevelManager& level = *mScene.api->levelManager;
        level.UpdateMovesLeft(99, false);
        if (mScene.ui->goalsContainer) {
            for (const OrbitUI::Goal* goal : mScene.ui->goalsContainer->goals) {
                level.UpdateGoalBackendTarget(goal->id, 999, false);
                level.UpdateGoal(goal->id, 999, false);
            }
        }
        GameManager& core = *mScene.api->gameManager;
        BoardManager& board = *core.Get<BoardManager>(ManagerTypes::BOARD);
        auto* ux = core.Get<UserExperienceManager>(ManagerTypes::USER_EXPERIENCE);
        for (int row = 0; row < 7; ++row) {
            for (int column = 0; column < 7; ++column) {
                for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
                    if (column + dx > 6 || row + dy > 6) {
                        continue;
                    }
                    mPackets.clear();
                    board.DoSwap({float(column), float(row)}, {float(column + dx), float(row + dy)},
                                 mPackets);
                    if (!mPackets.empty()) {
                        mScene.api->ProcessBoardMoves(mPackets, *ux, false);
                        return true;
                    }
                }
            }
        }
        return false;
    }
    /// A shuffle: every piece of the board moves.
    void QueueShuffle() { mScene.api->levelManager->AnimateBoardShuffle(); }

    /// How many of the board's cells show a piece that moved since the last call.
    int MovedPieces() {
        int moved = 0;
        for (int row = 0; row < 7; ++row) {
            for (int column = 0; column < 7; ++column) {
                const OrbitUI::Piece* piece = mScene.board->GetPiece(column, row);
                const engine::Vector3 at =
                    piece ? piece->GetTransform().Position() : engine::Vector3{};
                engine::Vector3& last = mLastPositions[row * 7 + column];
                moved += (at - last).Magnitude() > 0.01f ? 1 : 0;
                last = at;
            }
        }
        return moved;
    }

    engine::Engine& Engine() { return *mEngine; }

private:
    std::unique_ptr<engine::Engine> mEngine;
    content::GameScene mScene;
    BoardPacketList mPackets;
    std::array<engine::Vector3, 49> mLastPositions{};
};

/// Keeps moves playing: a swap's cascade with a shuffle queued right behind it, so that the
/// shuffle moves every piece while the cascade's particles, coins and popups are still going.
void KeepPlaying(BenchGame& game, long& moves) {
    if (game.Moving()) {
        return;
    }
    game.QueueMatchingSwap();
    game.QueueShuffle();
    moves += 2;
}

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

/// One frame's update and render: wall time, and the main thread's processor time.
struct FrameCost {
    double wall = 0;
    double cpu = 0;
};

/// Runs playback frames until one in which all 49 pieces moved; returns its cost and leaves
/// its draw list as the engine's last.
FrameCost NextFrameWithEveryPieceMoving(BenchGame& game, long& moves, long& framesRun) {
    for (;;) {
        KeepPlaying(game, moves);
        const double cpu = ThreadCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        game.Engine().RunFrame();
        const auto end = std::chrono::steady_clock::now();
        const double cpuEnd = ThreadCpuSeconds();
        ++framesRun;
        if (game.MovedPieces() == 49) {
            return {std::chrono::duration<double>(end - start).count(), cpuEnd - cpu};
        }
    }
}

/// A frame of the board view while every piece moves and the effects of a cascade play: update
/// and render offscreen at 1080 x 1920. Only such frames are timed.
void BM_GameFrameEveryPieceMoving(benchmark::State& state) {
    BenchGame game(true);
    if (game.Engine().Headless() != nullptr) {
        state.SkipWithError("no offscreen video driver");
        return;
    }
    if (!game.Playing()) {
        state.SkipWithError("the game did not reach its main loop");
        return;
    }
    long moves = 0;
    long framesRun = 0;
    size_t quads = 0;
    double cpu = 0;
    for (auto _ : state) {
        const FrameCost cost = NextFrameWithEveryPieceMoving(game, moves, framesRun);
        state.SetIterationTime(cost.wall);
        cpu += cost.cpu;
        quads += game.Engine().LastDrawList().QuadCount();
    }
    state.counters["main_thread_cpu_us"] = cpu * 1e6 / state.iterations();
    state.counters["moves"] = static_cast<double>(moves);
    state.counters["frames_run"] = static_cast<double>(framesRun);
    state.counters["quads"] = static_cast<double>(quads) / state.iterations();
    state.counters["tweens"] = static_cast<double>(engine::TweenManager::Default().Count());
}
BENCHMARK(BM_GameFrameEveryPieceMoving)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(300);

/// The quads of such a frame, drawn again and again by the bare quad pass.
void BM_GameFrameBareQuads(benchmark::State& state) {
    std::unique_ptr<benchbare::BareQuadPass> bare;
    {
        BenchGame game(true);
        if (game.Engine().Headless() != nullptr || !game.Playing()) {
            state.SkipWithError("no offscreen game");
            return;
        }
        long moves = 0;
        long framesRun = 0;
        // Well into the run, as the timed frames are.
        for (int i = 0; i < 150; ++i) {
            NextFrameWithEveryPieceMoving(game, moves, framesRun);
        }
        bare = std::make_unique<benchbare::BareQuadPass>(game.Engine().LastDrawList());
    }
    double cpu = 0;
    for (auto _ : state) {
        const double before = ThreadCpuSeconds();
        bare->Frame();
        cpu += ThreadCpuSeconds() - before;
    }
    state.counters["main_thread_cpu_us"] = cpu * 1e6 / state.iterations();
    state.counters["draw_calls"] = bare->DrawCalls();
    state.counters["quads"] = static_cast<double>(bare->Quads());
}
BENCHMARK(BM_GameFrameBareQuads)->Unit(benchmark::kMicrosecond);

/// Heap allocations of playback frames once every pool has been used: the frames of the moves
/// after a warm-up of twenty, counted only while a move plays.
void BM_GamePlaybackAllocations(benchmark::State& state) {
    BenchGame game(false);
    if (!game.Playing()) {
        state.SkipWithError("the game did not reach its main loop");
        return;
    }
    long moves = 0;
    for (int frame = 0; moves < 20 && frame < 20000; ++frame) {
        KeepPlaying(game, moves);
        game.Engine().RunFrame();
    }
    uint64_t allocations = 0;
    uint64_t playingFrames = 0;
    for (auto _ : state) {
        KeepPlaying(game, moves);
        const bool playing = game.Moving();
        benchalloc::AllocationScope scope;
        game.Engine().RunFrame();
        const uint64_t count = scope.Count();
        if (playing) {
            allocations += count;
            ++playingFrames;
        }
    }
    state.counters["allocs/frame"] =
        playingFrames ? static_cast<double>(allocations) / static_cast<double>(playingFrames) : 0;
    state.counters["playing_frames"] = static_cast<double>(playingFrames);
    state.counters["moves"] = static_cast<double>(moves);
}
BENCHMARK(BM_GamePlaybackAllocations)->Iterations(3000);

} // namespace
