/*
 * Checks particle emitters from burst to last particle, along with the world that advances them,
 * the scene component that wraps one and the pool that reuses them. An emitter joins a world on
 * construction and leaves it on destruction, so each test declares its world first and the
 * emitters go before it. Time moves only when a test advances an emitter or its world, which makes
 * lifetimes, positions and colours exact enough to work out by hand. Seeds are fixed, so the
 * random spread repeats from run to run.
 */
#include "engine/Random.h"
#include "engine/fx/ParticlePool.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

// A single burst whose particles all live equally long. Emission ends after 0.1 seconds, so with a
// longer lifetime the particles outlive it.
ParticleEffect Burst(int count, float lifetime) {
    ParticleEffect e;
    e.burstCount = count;
    e.duration = 0.1f;
    e.lifetimeMin = e.lifetimeMax = lifetime;
    return e;
}

void Simulate(ParticleEmitter& emitter, float seconds, float step = 0.02f) {
    for (float t = 0; t < seconds - 1e-4f; t += step)
        emitter.Advance(step);
}

} // namespace

TEST(ParticleEmitter, OneShotLivesUntilItsLastParticleDies) {
    ParticleWorld world;
    ParticleEffect effect = Burst(12, 0.5f);
    effect.lifetimeMin = 0.2f;
    ParticleEmitter emitter(effect, 3, &world);
    EXPECT_FALSE(emitter.IsAlive());
    emitter.Play(4.0f, 5.0f);
    EXPECT_EQ(emitter.ParticleCount(), 12);
    EXPECT_TRUE(emitter.IsAlive());
    EXPECT_FLOAT_EQ(emitter.Duration(), 0.1f);
    for (const Particle& p : emitter.Particles()) {
        EXPECT_FLOAT_EQ(p.x, 4.0f);
        EXPECT_GE(p.lifetime, 0.2f);
        EXPECT_LE(p.lifetime, 0.5f);
    }
    Simulate(emitter, 0.2f);
    EXPECT_FALSE(emitter.IsEmitting()); // past its duration, particles still flying
    EXPECT_TRUE(emitter.IsAlive());
    EXPECT_NEAR(emitter.Elapsed(), 0.2f, 1e-4f);
    // Brings the total to 0.52 seconds, just past the longest possible lifetime of 0.5.
    Simulate(emitter, 0.32f);
    EXPECT_FALSE(emitter.IsAlive());
    EXPECT_EQ(emitter.ParticleCount(), 0);

    // Playing again starts over, and Clear ends it at once.
    emitter.Play();
    EXPECT_FLOAT_EQ(emitter.Elapsed(), 0.0f);
    EXPECT_EQ(emitter.ParticleCount(), 12);
    emitter.Clear();
    EXPECT_FALSE(emitter.IsAlive());
}

// Particles live 100 seconds here, so none dies and the count equals all that were emitted. The
// stall case advances 5 seconds at once, yet may emit only for the 1 second of duration: 100, not
// 500. At rate 33 a step of 0.016 is worth 0.528 of a particle, so dropping the fraction each time
// would emit none.
TEST(ParticleEmitter, RateEmitsOnlyWithinTheDurationAndUnderTheCap) {
    struct Case {
        const char* name;
        float rate, duration;
        int cap;
        float step;
        int expected;
    };
    const Case cases[] = {
        {"small steps", 100.0f, 1.0f, 1000, 0.02f, 5 + 100},
        {"one long stall", 100.0f, 1.0f, 1000, 5.0f, 5 + 100},
        {"odd rate carries fractions", 33.0f, 1.0f, 1000, 0.016f, 5 + 33},
        {"capped", 100.0f, 1.0f, 40, 0.02f, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleWorld world;
        ParticleEffect effect = Burst(5, 100.0f);
        effect.emissionRate = c.rate;
        effect.duration = c.duration;
        effect.maxParticles = c.cap;
        ParticleEmitter emitter(effect, 1, &world);
        emitter.Play(0, 0);
        // Runs well past the duration, so that anything emitted too late would show in the count.
        Simulate(emitter, 2.0f * c.duration + c.step, c.step);
        EXPECT_NEAR(emitter.ParticleCount(), c.expected, 1);
        EXPECT_FALSE(emitter.IsEmitting());
    }
}

TEST(ParticleEmitter, ParticlesFlyWithSpeedGravityAndDrag) {
    ParticleWorld world;
    ParticleEffect effect = Burst(1, 10.0f);
    effect.speedMin = effect.speedMax = 2.0f;
    effect.directionMin = effect.directionMax = 90.0f; // straight up
    ParticleEffect falling = effect;
    falling.gravityY = -10.0f;
    ParticleEffect slowed = effect;
    slowed.drag = 0.1f;

    ParticleEmitter up(effect, 1, &world), fall(falling, 1, &world), drag(slowed, 1, &world);
    for (ParticleEmitter* e : {&up, &fall, &drag})
        e->Play(1.0f, 0.0f);
    // Two half steps make one second, so speed 2 gives a height of 2. Under gravity the exact
    // speed would be 2 - 10 = -8 and the height 2 - 5 = -3; the looser bounds leave room for the
    // error of such coarse steps.
    world.Advance(0.5f);
    world.Advance(0.5f);
    EXPECT_NEAR(up.Particles()[0].x, 1.0f, 1e-5f);
    EXPECT_NEAR(up.Particles()[0].y, 2.0f, 1e-4f);
    EXPECT_LT(fall.Particles()[0].y, 0.0f);
    EXPECT_LT(fall.Particles()[0].vy, -5.0f);
    EXPECT_GT(drag.Particles()[0].y, 0.0f);
    EXPECT_LT(drag.Particles()[0].y, 1.0f);
    EXPECT_EQ(world.EmitterCount(), 3);
    EXPECT_EQ(world.ParticleCount(), 3);
}

TEST(ParticleEmitter, OwnGeneratorLeavesTheGlobalSequenceAlone) {
    Random::InitState(10);
    const int firstDraw = Random::Range(0, 1000000);
    // Resets the global sequence, so the next draw equals firstDraw only if the emitters took
    // nothing from it.
    Random::InitState(10);

    ParticleWorld world;
    ParticleEffect effect = Burst(50, 1.0f);
    effect.spawnRadius = 3.0f;
    ParticleEmitter a(effect, 7, &world), b(effect, 7, &world), c(effect, 8, &world);
    a.Play(0, 0);
    b.Play(0, 0);
    c.Play(0, 0);
    world.Advance(0.1f);
    EXPECT_EQ(Random::Range(0, 1000000), firstDraw);

    bool differs = false;
    for (int i = 0; i < 50; ++i) {
        EXPECT_FLOAT_EQ(a.Particles()[i].x, b.Particles()[i].x);
        differs |= a.Particles()[i].x != c.Particles()[i].x;
        // Taking back 0.1 seconds of flight gives the spawn point, which must lie within the
        // radius of 3. This works because the velocity stays constant in this effect.
        EXPECT_LE(std::hypot(a.Particles()[i].x - a.Particles()[i].vx * 0.1f,
                             a.Particles()[i].y - a.Particles()[i].vy * 0.1f),
                  3.0f + 1e-4f);
    }
    EXPECT_TRUE(differs);
}

TEST(ParticleEmitter, DrawsOneTintedQuadPerVisibleParticle) {
    ParticleWorld world;
    ParticleEffect effect = Burst(4, 1.0f);
    effect.startSizeMin = effect.startSizeMax = 10.0f;
    effect.endSizeScale = 0.0f;
    effect.speedMin = effect.speedMax = 0.0f;
    effect.startColor = Color(1.0f, 0.0f, 0.0f, 1.0f);
    effect.endColor = Color(0.0f, 0.0f, 1.0f, 0.0f);
    ParticleEmitter emitter(effect, 1, &world);
    emitter.Play(50.0f, 50.0f);

    DrawList list;
    list.Begin(100, 100);
    emitter.Draw(list);
    ASSERT_EQ(list.QuadCount(), 4);
    const DrawVertex& v = list.Vertices()[0];
    EXPECT_EQ(v.r, 255);
    EXPECT_EQ(v.b, 0);
    float minX = 1e9f, maxX = -1e9f;
    // The first four vertices belong to the first quad. It is 10 wide and centred on 50, so it
    // starts at 45.
    for (int i = 0; i < 4; ++i) {
        minX = std::min(minX, list.Vertices()[i].x);
        maxX = std::max(maxX, list.Vertices()[i].x);
    }
    EXPECT_NEAR(maxX - minX, 10.0f, 1e-3f);
    EXPECT_NEAR(minX, 45.0f, 1e-3f);

    // Halfway: half the size, the colour halfway along.
    emitter.Advance(0.5f);
    // Begin starts the list afresh, so the count below is 4 again and not 8.
    list.Begin(100, 100);
    emitter.Draw(list);
    ASSERT_EQ(list.QuadCount(), 4);
    EXPECT_NEAR(list.Vertices()[0].r, 128, 1);
    EXPECT_NEAR(list.Vertices()[0].b, 128, 1);
    EXPECT_NEAR(list.Vertices()[0].a, 128, 1);
    EXPECT_NEAR(std::fabs(list.Vertices()[2].x - list.Vertices()[0].x), 5.0f, 1e-3f);

    // A sprite by name puts its texture on every quad.
    SpriteRegistry::Main().Add(
        Sprite::FromTexture(Texture::Create(Bitmap(8, 8, Color::White())), "sparkle"));
    effect.spriteName = "sparkle";
    emitter.SetEffect(effect);
    emitter.Play(50.0f, 50.0f);
    list.Begin(100, 100);
    emitter.Draw(list);
    ASSERT_FALSE(list.Batches().empty());
    EXPECT_EQ(list.Batches()[0].texture, SpriteRegistry::Main().Find("sparkle")->texture);
    // The registry is shared by the whole process, so the sprite must not stay behind for other
    // tests.
    SpriteRegistry::Main().Remove("sparkle");
}

TEST(ParticleEmitter, WorldForgetsDestroyedEmitters) {
    ParticleWorld world;
    {
        ParticleEmitter gone(Burst(3, 1.0f), 1, &world);
        gone.Play(0, 0);
        EXPECT_EQ(world.EmitterCount(), 1);
    }
    EXPECT_EQ(world.EmitterCount(), 0);
    // The world must no longer reach for the emitter that went out of scope.
    world.Advance(0.1f);
}

TEST(ParticleSystem, PlaysAtTheObjectAndClearsWhenDeactivated) {
    Scene scene;
    SceneObject* object = scene.CreateObject("teleport_1");
    auto* system = object->AddComponent<ParticleSystem>(Burst(6, 0.3f));
    // The position is set before Play because the burst spawns where the object stands at that
    // moment.
    object->GetTransform().SetPosition({3.0f, -2.0f, 0.0f});
    system->Play();
    ASSERT_EQ(system->Emitter().ParticleCount(), 6);
    EXPECT_FLOAT_EQ(system->Emitter().Particles()[0].x, 3.0f);
    EXPECT_FLOAT_EQ(system->Emitter().Particles()[0].y, -2.0f);

    // The main world advances it, as the frame does.
    scene.Update();
    ParticleWorld::Main().Advance(0.2f);
    EXPECT_TRUE(system->IsAlive());
    ParticleWorld::Main().Advance(0.2f);
    EXPECT_FALSE(system->IsAlive());

    system->Play();
    EXPECT_TRUE(system->IsAlive());
    // Deactivating clears the particles at once, with no advance of the world in between.
    object->SetActive(false);
    EXPECT_FALSE(system->IsAlive());
    object->SetActive(true);
    system->Play();
    EXPECT_TRUE(system->IsAlive());
}

TEST(ParticlePool, ReusesFinishedEmittersAndGrowsOnlyWhenAllAreBusy) {
    ParticleWorld world;
    ParticlePool pool(Burst(3, 0.5f), 2, 1, &world);
    ParticleEmitter& a = pool.Play(0, 0);
    ParticleEmitter& b = pool.Play(1, 0);
    EXPECT_NE(&a, &b);
    EXPECT_EQ(pool.Size(), 2);
    // The references a and b are read again after this call, so growing the pool must leave its
    // existing emitters where they are.
    pool.Play(2, 0); // both busy
    EXPECT_EQ(pool.Size(), 3);
    EXPECT_EQ(pool.Grown(), 1);
    EXPECT_EQ(pool.InUse(), 3);

    // The copies do not all burst the same way.
    EXPECT_NE(a.Particles()[0].vx, b.Particles()[0].vx);

    // Outlasts the 0.5 second lifetime, so all three emitters are free and the next three plays
    // need no new one.
    world.Advance(0.6f);
    EXPECT_EQ(pool.InUse(), 0);
    for (int i = 0; i < 3; ++i)
        pool.Play(0, 0);
    EXPECT_EQ(pool.Size(), 3);
    EXPECT_EQ(pool.Grown(), 1);

    DrawList list;
    list.Begin(10, 10);
    pool.Draw(list);
    // Three emitters with a burst of 3 each.
    EXPECT_EQ(list.QuadCount(), 9);
    pool.Clear();
    EXPECT_EQ(pool.InUse(), 0);
}
