#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <memory>
#include <optional>

class GameManager;

namespace OrbitUI {

class PreviewBoard;

/// Hosts the game core for the preview: creates the game manager and its set-up at once, then,
/// once started, runs the core's start-up, hands the first board to the board view and
/// alternates one pass of the core with the playback of whatever moves were queued.
class PreviewGame : public engine::Component {
public:
    PreviewGame();
    ~PreviewGame() override;

    /// `seed` replaces the set-up's seed when given.
    void Setup(PreviewBoard& board, std::optional<uint64_t> seed);
    GameManager& Game() const { return *mGameManager; }
    /// Passes of the core run so far.
    long CorePasses() const { return mCorePasses; }

protected:
    void Start() override;

private:
    engine::Routine MainLoop();

    std::unique_ptr<GameManager> mGameManager;
    PreviewBoard* mBoard = nullptr;
    long mCorePasses = 0;
};

} // namespace OrbitUI
