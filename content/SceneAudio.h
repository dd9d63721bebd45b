#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"

namespace content {

/// Owns the two audio sources of the effects root: music and sound effects.
class SceneAudio : public engine::Component {
public:
    engine::AudioSource music;
    engine::AudioSource effects;
};

} // namespace content
