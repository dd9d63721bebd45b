// Heap allocations of the board view's playback frames, headless, once every pool has been used,
// told apart by what starts in the frame: frames that start a step of a move, and the others
// (where only what already plays moves on).

#include "model/AllocationCounter.h"

#include "engine/app/Engine.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/tween/TweenManager.h"
#include "game/BenchGame.h"
#include "presentation/VisualBoardManager.h"

#include <benchmark/benchmark.h>

namespace {

// Long enough for every pool, list and ring of the playback to have reached its largest size.
constexpr int WARM_UP_MOVES = 1000;

using benchgame::BenchGame;

/// Allocations per playing frame: over all of them, over the frames that start no step, and
/// over the frames in which nothing new (no tween, sequence or routine) starts at all.
void BM_PlaybackAllocationsByFrame(benchmark::State& state) {
    BenchGame game(BenchGame::Renderer::HEADLESS);
    if (!game.Playing()) {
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
