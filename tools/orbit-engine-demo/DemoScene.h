#pragma once

#include "engine/Lifetime.h"
#include "engine/audio/AudioClip.h"

#include <memory>

namespace engine {
class AudioSource;
class Engine;
class ParticleSystem;
class SceneObject;
class Text;
} // namespace engine

/// The demo's scene: a starry sky with a planet, a row of bobbing gems (one tween sequence
/// each), a title, and a button that sets off a particle burst with a sound.
class DemoScene {
public:
    explicit DemoScene(engine::Engine& engine);

    /// What a click on the button does.
    void Burst();
    int Bursts() const { return mBursts; }

private:
    void BuildWorld();
    void BuildInterface();

    engine::Engine& mEngine;
    engine::ParticleSystem* mParticles = nullptr;
    engine::AudioSource* mAudio = nullptr;
    engine::Text* mCounter = nullptr;
    engine::SceneObject* mButton = nullptr;
    std::shared_ptr<engine::AudioClip> mSound;
    int mBursts = 0;
};
