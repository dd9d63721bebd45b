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

using namespace engine;

namespace content::Effects {

namespace {

struct Named {
    const char* name;
    /// Copies made at start-up: about as many as play at once in a busy move.
    int poolSize;
    ParticleEffect effect;
};

ParticleEffect Base(const char* sprite, BlendMode blend) {
    ParticleEffect e;
    e.spriteName = sprite;
    e.blend = blend;
    e.duration = 0.05f;
    e.drag = 1.0f;
    return e;
}

std::vector<Named> Table() {
    std::vector<Named> table;
    // Lengths are canvas pixels (the effects root is an overlay canvas), y up.
    {
        ParticleEffect e = Base(Art::SPARK, BlendMode::ADD);
        e.burstCount = 10;
        e.lifetimeMin = 0.25f, e.lifetimeMax = 0.45f;
        e.speedMin = 120, e.speedMax = 320;
        e.drag = 0.05f;
        e.startSizeMin = 16, e.startSizeMax = 30;
        e.endSizeScale = 0.2f;
        e.spinMin = -180, e.spinMax = 180;
        e.startColor = Color::White();
        e.endColor = Color::FromBytes(120, 220, 255, 0);
        table.push_back({"teleport", 30, e});
    }
    for (bool across : {true, false}) {
        ParticleEffect e = Base(across ? Art::BEAM_H : Art::BEAM_V, BlendMode::ADD);
        e.burstCount = 3;
        e.lifetimeMin = 0.35f, e.lifetimeMax = 0.5f;
        e.speedMin = 0, e.speedMax = 10;
        // The beam's long side spans the board: a size is the sprite's height.
        e.startSizeMin = across ? 40.0f : 760.0f;
        e.startSizeMax = across ? 70.0f : 820.0f;
        e.endSizeScale = across ? 0.1f : 0.9f;
        e.startColor = Color::White();
        e.endColor = Color::FromBytes(255, 150, 40, 0);
        table.push_back({across ? "boosterRow" : "boosterCol", 4, e});
    }
    {
        ParticleEffect e = Base(Art::STAR, BlendMode::ADD);
        e.burstCount = 8;
        e.emissionRate = 20;
        e.duration = 0.4f;
        e.lifetimeMin = 0.4f, e.lifetimeMax = 0.8f;
        e.speedMin = 20, e.speedMax = 60;
        e.spawnRadius = 50;
        e.startSizeMin = 18, e.startSizeMax = 36;
        e.endSizeScale = 0;
        e.spinMin = -90, e.spinMax = 90;
        e.startColor = Color::FromBytes(255, 250, 200);
        e.endColor = Color::White().WithAlpha(0);
        table.push_back({"sparkleArea", 6, e});
    }
    {
        ParticleEffect e = Base(Art::SPARK, BlendMode::ADD);
        e.burstCount = 24;
        e.lifetimeMin = 0.4f, e.lifetimeMax = 0.7f;
        e.speedMin = 200, e.speedMax = 500;
        e.drag = 0.1f;
        e.startSizeMin = 20, e.startSizeMax = 40;
        e.endSizeScale = 0.3f;
        e.startColor = Color::FromBytes(255, 225, 120);
        e.endColor = Color::White().WithAlpha(0);
        table.push_back({"sparkleFlash", 6, e});
    }
    {
        ParticleEffect e = Base(Art::PUFF, BlendMode::ALPHA);
        e.burstCount = 16;
        e.lifetimeMin = 0.6f, e.lifetimeMax = 1.0f;
        e.speedMin = 60, e.speedMax = 220;
        e.drag = 0.2f;
        e.startSizeMin = 50, e.startSizeMax = 90;
        e.endSizeScale = 1.6f;
        e.spinMin = -60, e.spinMax = 60;
        e.startColor = Color::FromBytes(210, 200, 240, 200);
        e.endColor = Color::FromBytes(120, 110, 160, 0);
        table.push_back({"dustExplosion", 4, e});
    }
    {
        ParticleEffect e = Base(Art::SQUARE, BlendMode::ALPHA);
        e.burstCount = 90;
        e.emissionRate = 40;
        e.duration = 0.6f;
        e.lifetimeMin = 1.6f, e.lifetimeMax = 2.4f;
        e.speedMin = 400, e.speedMax = 900;
        e.directionMin = 55, e.directionMax = 125;
        e.gravityY = -900;
        e.drag = 0.5f;
        e.startSizeMin = 14, e.startSizeMax = 24;
        e.endSizeScale = 1;
        e.spinMin = -720, e.spinMax = 720;
        e.startColor = Color::White();
        e.endColor = Color::White().WithAlpha(0);
        table.push_back({"confetti", 2, e});
    }
    {
        ParticleEffect e = Base(Art::COIN, BlendMode::ALPHA);
        e.burstCount = 6;
        e.lifetimeMin = 0.4f, e.lifetimeMax = 0.7f;
        e.speedMin = 150, e.speedMax = 400;
        e.gravityY = -700;
        e.startSizeMin = 24, e.startSizeMax = 36;
        e.endSizeScale = 0.5f;
        e.spinMin = -200, e.spinMax = 200;
        e.startColor = Color::White();
        e.endColor = Color::White().WithAlpha(0);
        table.push_back({"coinFireworks2", 20, e});
    }
    {
        ParticleEffect e = Base(Art::SPARK, BlendMode::ADD);
        e.burstCount = 6;
        e.emissionRate = 20;
        e.duration = 0.3f;
        e.lifetimeMin = 0.3f, e.lifetimeMax = 0.5f;
        e.speedMin = 20, e.speedMax = 80;
        e.spawnRadius = 12;
        e.startSizeMin = 10, e.startSizeMax = 20;
        e.endSizeScale = 0;
        e.startColor = Color::FromBytes(255, 220, 90);
        e.endColor = Color::FromBytes(255, 160, 40, 0);
        table.push_back({"coinWisp", 10, e});
    }
    return table;
}

} // namespace

void AddTemplates(Scene& scene, GameEffects& effects) {
    for (const Named& named : Table()) {
        const ParticleEffect effect = named.effect;
        Prefab prefab =
            scene.RegisterPrefab(std::string("fx_") + named.name, [effect](SceneObject& root) {
                auto* ps = root.AddComponent<ParticleSystem>(effect);
                auto* scaled = root.AddComponent<ScaledEffect>();
                scaled->ps = ps;
                scaled->base = effect;
                root.AddComponent<OrbitUI::OrbitParticleSystem>()->ps = ps;
            });
        effects.particleSystems.valuePairs.push_back({named.name, prefab, named.poolSize});
    }
}

} // namespace content::Effects
