#pragma once

#include "engine/fx/ParticleEffect.h"
#include "engine/scene/Component.h"

namespace engine {
class ParticleSystem;
}

namespace content {

/// Keeps a particle effect the same size next to the UI on any screen: the effects are authored
/// in the 1080 x 1920 reference's pixels, and each time the effect is shown its lengths (sizes,
/// speeds, spawn radius, gravity) follow the main canvas's scale.
class ScaledEffect : public engine::Component {
public:
    engine::ParticleSystem* ps = nullptr;
    /// The effect at scale one.
    engine::ParticleEffect base;

    /// The scale the effect was last set for.
    float AppliedScale() const { return mApplied; }

protected:
    void OnEnable() override;

private:
    float mApplied = 1.0f;
};

} // namespace content
