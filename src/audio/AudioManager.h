#pragma once

#include "engine/scene/Component.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
} // namespace engine

/// Plays the game's named sound effects. The clips and the two sources are set by the scene; the
/// sources belong to whoever made them (the effects root) and may be absent.
class AudioManager : public engine::Component {
public:
    ~AudioManager() override;

    /// The audio manager of the running scene; nullptr before one is created.
    static inline AudioManager* Instance = nullptr;

    engine::AudioSource* musicSource = nullptr;
    engine::AudioSource* effectsSource = nullptr;
    std::vector<std::shared_ptr<const engine::AudioClip>> audioClips;

    /// Plays the clip of that name once on the effects source, over whatever already plays.
    /// A name with no clip is logged as an error ("Missing audio clip: " + name).
    void PlayEffect(std::string_view name);
    /// The first clip with that name; nullptr when there is none.
    std::shared_ptr<const engine::AudioClip> GetClip(std::string_view name) const;

protected:
    void Attached() override;
};
