/*
 * Holds the settings of the game's one-shot particle effects and turns each into a prefab that can
 * be pooled. AddTemplates walks the table once, registers a builder for each entry and lists the
 * prefab in the effects' dictionary under the plain name. A copy built from a prefab carries its
 * particle system, the unscaled settings it started from and the component the game's code handles
 * it by. The names have to agree with the list in the header.
 */
#include "content/Effects.h"

#include "content/Art.h"
#include "content/ScaledEffect.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "presentation/GameEffects.h"
#include "presentation/OrbitParticleSystem.h"

#include <string>
#include <vector>

using namespace engine;

namespace content::Effects {

namespace {

// One row of the table: the key the effect is listed under, its pool size and its particle
// settings.
struct Named {
    // Used twice by AddTemplates: as it stands for the dictionary key, and with "fx_" in front for
    // the prefab's name.
    const char* name;
    /// Copies made at start-up: about as many as play at once in a busy move.
    int poolSize;
    ParticleEffect effect;
};

/// A short burst: most effects emit everything at once.
constexpr float BURST = 0.05f;

// clang-format off
/// A beam along a row or a column. Its long side spans the board: a size is the sprite's height.
ParticleEffect Beam(const char* sprite, float sizeMin, float sizeMax, float endSizeScale) {
    // The size range means different things for the two beams. For the row beam the sprite's
    // height is its thickness, so an end scale of 0.1 thins 70 down to 7; for the column beam it
    // is the length, so 0.9 only shortens 800 to 720. Both fade out, since the end colour has zero
    // alpha.
    return {.spriteName = sprite, .blend = BlendMode::ADD, .burstCount = 3, .duration = BURST,
            .lifetimeMin = 0.35f, .lifetimeMax = 0.5f, .speedMin = 0, .speedMax = 10,
            .startSizeMin = sizeMin, .startSizeMax = sizeMax, .endSizeScale = endSizeScale,
            .endColor = Color::FromBytes(255, 150, 40, 0)};
}

// Lengths are canvas pixels (the effects root is an overlay canvas), y up.
const std::vector<Named>& Table() {
    // Built on the first call and shared by later ones. The designated initialisers must keep the
    // order in which ParticleEffect declares its fields, and a field left out takes its default
    // there.
    static const std::vector<Named> table = {
        {"teleport", 30, {
            .spriteName = Art::SPARK, .blend = BlendMode::ADD, .burstCount = 10, .duration = BURST,
            .lifetimeMin = 0.25f, .lifetimeMax = 0.45f, .speedMin = 120, .speedMax = 320,
            .drag = 0.05f, .startSizeMin = 16, .startSizeMax = 30, .endSizeScale = 0.2f,
            .spinMin = -180, .spinMax = 180, .endColor = Color::FromBytes(120, 220, 255, 0)}},
        {"boosterRow", 4, Beam(Art::BEAM_H, 40, 70, 0.1f)},
        {"boosterCol", 4, Beam(Art::BEAM_V, 760, 820, 0.9f)},
        {"sparkleArea", 6, {
            .spriteName = Art::STAR, .blend = BlendMode::ADD, .burstCount = 8, .emissionRate = 20,
            .duration = 0.4f, .lifetimeMin = 0.4f, .lifetimeMax = 0.8f, .speedMin = 20,
            .speedMax = 60, .spawnRadius = 50, .startSizeMin = 18, .startSizeMax = 36,
            .endSizeScale = 0, .spinMin = -90, .spinMax = 90,
            .startColor = Color::FromBytes(255, 250, 200)}},
        {"sparkleFlash", 6, {
            .spriteName = Art::SPARK, .blend = BlendMode::ADD, .burstCount = 24, .duration = BURST,
            .lifetimeMin = 0.4f, .lifetimeMax = 0.7f, .speedMin = 200, .speedMax = 500,
            .drag = 0.1f, .startSizeMin = 20, .startSizeMax = 40, .endSizeScale = 0.3f,
            .startColor = Color::FromBytes(255, 225, 120)}},
        {"dustExplosion", 4, {
            .spriteName = Art::PUFF, .burstCount = 16, .duration = BURST, .lifetimeMin = 0.6f,
            .lifetimeMax = 1.0f, .speedMin = 60, .speedMax = 220, .drag = 0.2f,
            .startSizeMin = 50, .startSizeMax = 90, .endSizeScale = 1.6f, .spinMin = -60,
            .spinMax = 60, .startColor = Color::FromBytes(210, 200, 240, 200),
            .endColor = Color::FromBytes(120, 110, 160, 0)}},
        // Rains from the top edge across the whole width (the success window fires it there),
        // thinning out as it reaches the window's text.
        {"confetti", 2, {
            .spriteName = Art::SQUARE, .burstCount = 90, .emissionRate = 40, .duration = 0.6f,
            .lifetimeMin = 2.2f, .lifetimeMax = 3.0f, .speedMin = 100, .speedMax = 320,
            .directionMin = 240, .directionMax = 300, .spawnRadius = 560, .gravityY = -420,
            .drag = 0.6f, .startSizeMin = 14, .startSizeMax = 24, .endSizeScale = 1,
            .spinMin = -720, .spinMax = 720}},
        {"coinFireworks2", 20, {
            .spriteName = Art::COIN, .burstCount = 6, .duration = BURST, .lifetimeMin = 0.4f,
            .lifetimeMax = 0.7f, .speedMin = 150, .speedMax = 400, .gravityY = -700,
            .startSizeMin = 24, .startSizeMax = 36, .endSizeScale = 0.5f, .spinMin = -200,
            .spinMax = 200}},
        {"coinWisp", 10, {
            .spriteName = Art::SPARK, .blend = BlendMode::ADD, .burstCount = 6, .emissionRate = 20,
            .duration = 0.3f, .lifetimeMin = 0.3f, .lifetimeMax = 0.5f, .speedMin = 20,
            .speedMax = 80, .spawnRadius = 12, .startSizeMin = 10, .startSizeMax = 20,
            .endSizeScale = 0, .startColor = Color::FromBytes(255, 220, 90),
            .endColor = Color::FromBytes(255, 160, 40, 0)}},
    };
    return table;
}
// clang-format on

} // namespace

void AddTemplates(Scene& scene, GameEffects& effects) {
    for (const Named& named : Table()) {
        // Copied so that the builder below can own its settings: it is kept with the prefab and
        // runs for copies made after this loop has moved on.
        const ParticleEffect effect = named.effect;
        Prefab prefab =
            scene.RegisterPrefab(std::string("fx_") + named.name, [effect](SceneObject& root) {
                // The three components of a copy work on this same particle system, so it has to
                // be added first.
                auto* ps = root.AddComponent<ParticleSystem>(effect);
                auto* scaled = root.AddComponent<ScaledEffect>();
                scaled->ps = ps;
                // The settings as written in the table, so that a scale can be worked out from
                // them rather than from values already scaled.
                scaled->base = effect;
                root.AddComponent<OrbitUI::OrbitParticleSystem>()->ps = ps;
            });
        // "teleport", for example, is listed with the prefab "fx_teleport" and a pool of 30.
        // Entries are appended without a look for an earlier one, so a second call on the same
        // effects would list each name twice.
        effects.particleSystems.valuePairs.push_back({named.name, prefab, named.poolSize});
    }
}

} // namespace content::Effects
