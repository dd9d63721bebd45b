#pragma once

#include "board/BoardManagerStateBasic.h"
#include "content/GameScene.h"

#include <memory>

class VisualBoardManager;

namespace engine {
class Engine;
}

namespace benchgame {

/// The game as the program runs it, started up to the main loop on a device that has launched
/// before (no first-run wait), and kept playing for as long as a benchmark wants frames.
class BenchGame {
public:
    enum class Renderer {
        /// A hidden SDL window drawing offscreen at a fixed frame step: real rendering.
        OFFSCREEN_WINDOW,
        /// The headless engine: the frame's update without a window.
        HEADLESS,
    };
    static constexpr int WIDTH = 1080;
    static constexpr int HEIGHT = 1920;

    explicit BenchGame(Renderer renderer);
    ~BenchGame();
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    /// The main loop runs, the board is shown and no move is queued or playing.
    bool Playing() const;
    bool Moving() const;
    const VisualBoardManager& Visual() const;

    /// Once the last move has played, queues a swap's cascade with a shuffle right behind it, so
    /// that the shuffle moves every piece while the cascade's particles, coins and popups still
    /// go. Moves and goals are topped up so that no level end interrupts the playback.
    void KeepPlaying();
    /// Moves queued by KeepPlaying.
    long Moves() const { return mMoves; }

    engine::Engine& Engine() { return *mEngine; }
    const content::GameScene& Scene() const { return mScene; }

private:
    void TopUpMovesAndGoals();
    /// Queues the first swap that clears something, as a released piece would.
    void QueueMatchingSwap();

    std::unique_ptr<engine::Engine> mEngine;
    content::GameScene mScene;
    BoardPacketList mPackets;
    long mMoves = 0;
};

} // namespace benchgame
