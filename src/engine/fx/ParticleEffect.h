#pragma once

#include "engine/render/Color.h"
#include "engine/render/DrawList.h"

#include <string>

namespace engine {

/// The settings of a one-shot particle effect: what an emitter does each time it plays. Lengths
/// are in the units of the space it is drawn in (world units or canvas pixels), angles in degrees
/// counter-clockwise from +x.
struct ParticleEffect {
    /// Sprite drawn for each particle (looked up in SpriteRegistry::Main()); empty draws squares.
    std::string spriteName;
    BlendMode blend = BlendMode::ALPHA;

    /// Particles emitted at once when the effect plays.
    int burstCount = 20;
    /// Particles per second emitted while the effect runs (after the burst).
    float emissionRate = 0.0f;
    /// Seconds of emission; the effect lives on until its last particle dies.
    float duration = 1.0f;
    /// No more than this many particles at once; further emission is dropped.
    int maxParticles = 500;

    float lifetimeMin = 0.5f, lifetimeMax = 1.0f;
    float speedMin = 1.0f, speedMax = 2.0f;
    float directionMin = 0.0f, directionMax = 360.0f;
    /// Particles start at a random point within this distance of the emitter.
    float spawnRadius = 0.0f;
    /// Acceleration applied to every particle.
    float gravityX = 0.0f, gravityY = 0.0f;
    /// Fraction of speed kept per second (1 keeps all; 0.2 slows down quickly).
    float drag = 1.0f;

    float startSizeMin = 0.1f, startSizeMax = 0.2f;
    /// End size as a factor of each particle's start size.
    float endSizeScale = 0.0f;
    float spinMin = 0.0f, spinMax = 0.0f;
    Color startColor = Color::White();
    Color endColor = Color::White().WithAlpha(0.0f);
    /// Decoration: it runs on the ambient clock (see engine/time/Ambient.h).
    bool ambient = false;
};

} // namespace engine
