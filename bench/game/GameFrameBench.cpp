// The real game's board view while moves play back: the cost of a frame (update and render at
// 1080 x 1920 offscreen) against a bare pass drawing the same quads, and the heap allocations
// of playback frames once the pools are warm.

#include "engine/BareQuadPass.h"
#include "model/AllocationCounter.h"

#include "engine/app/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "game/BenchGame.h"
#include "presentation/Board.h"
#include "presentation/Piece.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <ctime>
#include <memory>
#include <vector>

extern "C" __attribute__((noinline)) void orbit_measure_game_frame(engine::Engine* engine) {
    engine->RunFrame();
}

namespace {

using benchgame::BenchGame;

/// Which of the board's cells show a piece that moved since the last look.
class PieceMotion {
public:
    int Moved(const OrbitUI::Board& board) {
        int moved = 0;
        for (int row = 0; row < 7; ++row) {
            for (int column = 0; column < 7; ++column) {
                const OrbitUI::Piece* piece = board.GetPiece(column, row);
                const engine::Vector3 at =
                    piece ? piece->GetTransform().Position() : engine::Vector3{};
                engine::Vector3& last = mLastPositions[row * 7 + column];
                moved += (at - last).Magnitude() > 0.01f ? 1 : 0;
                last = at;
            }
        }
        return moved;
    }

private:
    std::array<engine::Vector3, 49> mLastPositions{};
};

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
FrameCost NextFrameWithEveryPieceMoving(BenchGame& game, PieceMotion& motion, long& framesRun) {
    for (;;) {
        game.KeepPlaying();
        const double cpu = ThreadCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        game.Engine().RunFrame();
        const auto end = std::chrono::steady_clock::now();
        const double cpuEnd = ThreadCpuSeconds();
        ++framesRun;
        if (motion.Moved(*game.Scene().board) == 49) {
            return {std::chrono::duration<double>(end - start).count(), cpuEnd - cpu};
        }
    }
}

/// A frame of the board view while every piece moves and the effects of a cascade play: update
/// and render offscreen at 1080 x 1920. Only such frames are timed.
void BM_GameFrameEveryPieceMoving(benchmark::State& state) {
    BenchGame game(BenchGame::Renderer::OFFSCREEN_WINDOW);
    if (game.Engine().Headless() != nullptr) {
        state.SkipWithError("no offscreen video driver");
        return;
    }
    if (!game.Playing()) {
        state.SkipWithError("the game did not reach its main loop");
        return;
    }
    PieceMotion motion;
    long framesRun = 0;
    size_t quads = 0;
    size_t drawCalls = 0;
    size_t uploads = 0;
    double cpu = 0;
    for (auto _ : state) {
        const FrameCost cost = NextFrameWithEveryPieceMoving(game, motion, framesRun);
        state.SetIterationTime(cost.wall);
        cpu += cost.cpu;
        quads += game.Engine().LastDrawList().QuadCount();
        drawCalls += game.Engine().GetRenderer().Stats().drawCalls;
        uploads += game.Engine().GetRenderer().Stats().textureUploads;
    }
    state.counters["uploads"] = static_cast<double>(uploads) / state.iterations();
    state.counters["main_thread_cpu_us"] = cpu * 1e6 / state.iterations();
    state.counters["moves"] = static_cast<double>(game.Moves());
    state.counters["frames_run"] = static_cast<double>(framesRun);
    state.counters["quads"] = static_cast<double>(quads) / state.iterations();
    state.counters["draw_calls"] = static_cast<double>(drawCalls) / state.iterations();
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
        BenchGame game(BenchGame::Renderer::OFFSCREEN_WINDOW);
        if (game.Engine().Headless() != nullptr || !game.Playing()) {
            state.SkipWithError("no offscreen game");
            return;
        }
        PieceMotion motion;
        long framesRun = 0;
        // Well into the run, as the timed frames are.
        for (int i = 0; i < 150; ++i) {
            NextFrameWithEveryPieceMoving(game, motion, framesRun);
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

/// The game's own share of the frames of a cascade: update and draw list without a driver (and
/// without text rasterising). Every frame goes through orbit_measure_game_frame, for callgrind:
///   valgrind --tool=callgrind --toggle-collect=orbit_measure_game_frame ...
/// With `coldCaches`, 48 MB are written before each frame, so that every object the frame reads
/// is a memory fetch, as the software rasteriser on the same core leaves them in a window.
void MeasureOwnWork(benchmark::State& state, bool coldCaches) {
    BenchGame game(BenchGame::Renderer::HEADLESS);
    if (!game.Playing()) {
        state.SkipWithError("the game did not reach its main loop");
        return;
    }
    game.Engine().KeepDrawList(true);
    PieceMotion motion;
    std::vector<char> flush(coldCaches ? 48 << 20 : 0);
    long sum = 0;
    long framesRun = 0;
    double cpu = 0;
    for (auto _ : state) {
        for (;;) {
            game.KeepPlaying();
            for (std::size_t i = 0; i < flush.size(); i += 64) {
                sum += ++flush[i];
            }
            const double before = ThreadCpuSeconds();
            orbit_measure_game_frame(&game.Engine());
            const double after = ThreadCpuSeconds();
            ++framesRun;
            if (motion.Moved(*game.Scene().board) == 49) {
                cpu += after - before;
                break;
            }
        }
    }
    benchmark::DoNotOptimize(sum);
    state.counters["main_thread_cpu_us"] = cpu * 1e6 / state.iterations();
    state.counters["frames_run"] = static_cast<double>(framesRun);
    state.counters["quads"] = game.Engine().LastDrawList().QuadCount();
}

void BM_GameFrameOwnWork(benchmark::State& state) {
    MeasureOwnWork(state, false);
}
BENCHMARK(BM_GameFrameOwnWork)->Unit(benchmark::kMicrosecond)->Iterations(300);

/// Miss counts of those frames alone: callgrind with --cache-sim=yes --LL=8388608,16,64
/// --toggle-collect=orbit_measure_game_frame.
void BM_ColdCacheGameFrameOwnWork(benchmark::State& state) {
    MeasureOwnWork(state, true);
}
BENCHMARK(BM_ColdCacheGameFrameOwnWork)->Unit(benchmark::kMicrosecond)->Iterations(60);

/// Heap allocations of playback frames after a short warm-up of twenty moves, counted only while a
/// move plays.
void CountPlaybackAllocations(benchmark::State& state, BenchGame::Renderer renderer) {
    BenchGame game(renderer);
    if (!game.Playing()) {
        state.SkipWithError("the game did not reach its main loop");
        return;
    }
    if (renderer == BenchGame::Renderer::OFFSCREEN_WINDOW && game.Engine().Headless() != nullptr) {
        state.SkipWithError("no offscreen video driver");
        return;
    }
    for (int frame = 0; game.Moves() < 20 && frame < 20000; ++frame) {
        game.KeepPlaying();
        game.Engine().RunFrame();
    }
    uint64_t allocations = 0;
    uint64_t playingFrames = 0;
    for (auto _ : state) {
        game.KeepPlaying();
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
    state.counters["moves"] = static_cast<double>(game.Moves());
}

/// Headless. Pools still grow now and then here, when a cascade keeps more tweens, routines or
/// lists alive at once than any before it; BM_PlaybackAllocationsByFrame warms up until they stop.
void BM_GamePlaybackAllocations(benchmark::State& state) {
    CountPlaybackAllocations(state, BenchGame::Renderer::HEADLESS);
}
BENCHMARK(BM_GamePlaybackAllocations)->Iterations(3000);

/// In a real window, where labels are drawn and their rasterised strings looked up every frame.
void BM_WindowPlaybackAllocations(benchmark::State& state) {
    CountPlaybackAllocations(state, BenchGame::Renderer::OFFSCREEN_WINDOW);
}
BENCHMARK(BM_WindowPlaybackAllocations)->Iterations(1500);

} // namespace
