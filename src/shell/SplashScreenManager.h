#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Prefab.h"
#include "engine/tween/Tween.h"

#include <vector>

namespace engine {
class CanvasGroup;
class SceneObject;
class Transform;
} // namespace engine

/// The launch splash: copies of the board's piece sprites hop across the screen while the game
/// starts, then the splash fades out and takes its copies with it.
class SplashScreenManager : public engine::Component {
public:
    /// Faded out at the end.
    engine::CanvasGroup* cg = nullptr;
    /// Copied for every hopping animal; the copy's root carries the image.
    engine::Prefab animalTemplate;
    /// The splash object the start-up activates.
    engine::SceneObject* go = nullptr;
    std::vector<engine::SceneObject*> animals;
    /// Seconds on screen, and the shortest hop across.
    float time = 5.0f;
    /// Where the animals hop to.
    engine::Transform* endTarget = nullptr;
    int animalCount = 10;

    /// Keeps both and starts Show on the facade.
    void Run(float seconds, int count);
    engine::Routine Show();
    engine::Routine Hide();
    /// The alpha fade of `cg`; the splash object goes inactive once it completes.
    engine::Tween FadeOut();
};
