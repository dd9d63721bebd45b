#pragma once

#include "engine/scene/Component.h"

#include <memory>
#include <vector>

namespace engine {
class AudioClip;
}

/// The scene's list of the game's sound clips. The named effects play through AudioManager; this
/// list is kept for the scene's tools.
class GameSounds : public engine::Component {
public:
    std::vector<std::shared_ptr<const engine::AudioClip>> audioClips;
};
