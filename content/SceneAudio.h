#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"

#include <memory>

namespace engine {
class AudioClip;
}

namespace content {

/// Owns the two audio sources of the effects root, music and sound effects, and starts the music
/// (looping) when the scene starts, unless the developer switch SOUND is off.
class SceneAudio : public engine::Component {
public:
    engine::AudioSource music;
    engine::AudioSource effects;

protected:
    void Start() override;
};

} // namespace content
