#pragma once

#include "engine/Random.h"
#include "model/LoopClock.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace benchscript {

constexpr int32_t SCRIPTS = 8;
constexpr int32_t TURNS_PER_SCRIPT = 200;

/// A replayable game: the seed its board starts from and the valid swaps played.
template <typename Swap> struct Script {
    uint64_t seed = 0;
    std::vector<Swap> swaps;
};

/// Records SCRIPTS games of up to TURNS_PER_SCRIPT turns. Game s starts a board with
/// `start(script)` from seed `seed + s`; each turn plays one of the swaps `validSwaps(board)`
/// lists, picked by a generator seeded `choiceSeed + s`. A stuck board ends the game, and so does
/// a swap that `play(board, swap)` reports as not played.
template <typename Swap, typename Start, typename ValidSwaps, typename Play>
std::vector<Script<Swap>> Record(uint64_t seed, uint64_t choiceSeed, Start start,
                                 ValidSwaps validSwaps, Play play) {
    std::vector<Script<Swap>> all;
    for (int32_t s = 0; s < SCRIPTS; ++s) {
        Script<Swap> script{seed + static_cast<uint64_t>(s), {}};
        auto board = start(script);
        engine::RandomGenerator choice(choiceSeed + static_cast<uint64_t>(s));
        while (static_cast<int32_t>(script.swaps.size()) < TURNS_PER_SCRIPT) {
            const std::vector<Swap> valid = validSwaps(*board);
            if (valid.empty()) {
                break;
            }
            const Swap swap =
                valid[static_cast<size_t>(choice.Range(0, static_cast<int32_t>(valid.size())))];
            if (!play(*board, swap)) {
                break;
            }
            script.swaps.push_back(swap);
        }
        all.push_back(std::move(script));
    }
    return all;
}

/// Hands out the scripts' swaps in order, game after game. When a game runs out, the next one's
/// board is started afresh with the loop clock paused, so only turns are timed. `start` returns
/// the board, owned (a smart pointer) or not (a plain pointer).
template <typename Swap, typename Start> class Replay {
public:
    Replay(const std::vector<Script<Swap>>& scripts, Start start)
        : mScripts(scripts), mStart(std::move(start)), mBoard(mStart(scripts[0])) {}

    const Swap& Next(benchmark::State& state, LoopClock& clock) {
        if (mTurn == mScripts[mScript].swaps.size()) {
            clock.Pause(state);
            mScript = (mScript + 1) % mScripts.size();
            mTurn = 0;
            mBoard = mStart(mScripts[mScript]);
            clock.Resume(state);
        }
        return mScripts[mScript].swaps[mTurn++];
    }
    /// The board the swaps handed out so far belong to.
    auto* Board() const { return std::to_address(mBoard); }

private:
    const std::vector<Script<Swap>>& mScripts;
    Start mStart;
    decltype(std::declval<Start&>()(std::declval<const Script<Swap>&>())) mBoard;
    size_t mScript = 0;
    size_t mTurn = 0;
};

} // namespace benchscript
