#pragma once

#include <cstdint>
#include <optional>

namespace engine {
class Scene;
class SceneObject;
class Text;
} // namespace engine

namespace OrbitUI {

class PreviewBoard;
class PreviewGame;

/// What the preview is made of, for the program and its tests.
struct PreviewScene {
    struct Settings {
        /// Replaces the game's default seed when given.
        std::optional<uint64_t> seed;
        /// Multiplies the board's animation durations; 0 ends each in its first frame.
        float animationScale = 1.0f;
    };

    /// Builds the portrait screen into the scene: a starry background, the title, the status
    /// line, the board over the real board model and the game core that runs it.
    static PreviewScene Build(engine::Scene& scene, const Settings& settings);

    PreviewBoard* board = nullptr;
    PreviewGame* game = nullptr;
    engine::Text* status = nullptr;
    engine::SceneObject* inputSystem = nullptr;
};

} // namespace OrbitUI
