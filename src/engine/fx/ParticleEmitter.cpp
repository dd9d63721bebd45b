/*
 * Simulates and draws particles for one effect at a time per emitter. Play resets the emitter and
 * emits the burst, then each Advance moves and ages the particles, drops the dead ones and emits
 * more until the duration has passed; Draw turns the survivors into quads. Burst and steady
 * emission both go through Emit, which holds the particle cap. A ParticleWorld keeps plain
 * pointers to its emitters and picks the game or ambient time step for each.
 */
#include "engine/fx/ParticleEmitter.h"

#include "engine/Accessibility.h"

#include "engine/render/Sprite.h"
#include "engine/time/Ambient.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {
constexpr float DEG = std::numbers::pi_v<float> / 180.0f;
// Lifetimes are kept above zero so ages divide cleanly.
constexpr float MIN_LIFETIME = 1e-3f;
} // namespace

// The world stores this object's address until the destructor removes it, so the world must
// outlive the emitter.
ParticleEmitter::ParticleEmitter(ParticleEffect effect, uint64_t seed, ParticleWorld* world)
    : mEffect(std::move(effect)), mRandom(seed), mWorld(world ? world : &ParticleWorld::Main()) {
    mWorld->Add(this);
}

ParticleEmitter::~ParticleEmitter() {
    mWorld->Remove(this);
}

void ParticleEmitter::SetEffect(const ParticleEffect& effect) {
    mEffect = effect;
    // The cached sprite belongs to the old name; clearing the flag as well makes ResolveSprite
    // look again.
    mSprite.reset();
    mSpriteResolved = false;
}

void ParticleEmitter::Play(float x, float y) {
    Clear();
    mX = x;
    mY = y;
    mElapsed = 0.0f;
    mEmitCarry = 0.0f;
    // Set after Clear, which turns emission off. With a duration of zero only the burst is
    // emitted.
    mEmitting = mEffect.duration > 0.0f;
    Emit(Accessibility::Particles(mEffect.burstCount));
}

void ParticleEmitter::Emit(int count) {
    // With a cap of 500 and 490 alive, a request for 20 spawns 10; a negative count spawns none.
    const int room = std::max(0, mEffect.maxParticles - ParticleCount());
    count = std::min(count, room);
    for (int i = 0; i < count; ++i)
        Spawn();
}

void ParticleEmitter::Clear() {
    mParticles.clear();
    mEmitting = false;
}

void ParticleEmitter::Spawn() {
    const ParticleEffect& e = mEffect;
    Particle p;
    p.x = mX;
    p.y = mY;
    // Area grows with the square of the radius, so a random value of 0.25 gives half the spawn
    // radius, which encloses a quarter of the disc.
    if (e.spawnRadius > 0.0f) {
        // Uniform over the disc, not crowded at its centre.
        const float r = e.spawnRadius * std::sqrt(mRandom.Value());
        const float a = mRandom.Range(0.0f, 360.0f) * DEG;
        p.x += r * std::cos(a);
        p.y += r * std::sin(a);
    }
    const float direction = mRandom.Range(e.directionMin, e.directionMax) * DEG;
    const float speed = mRandom.Range(e.speedMin, e.speedMax);
    p.vx = speed * std::cos(direction);
    p.vy = speed * std::sin(direction);
    p.lifetime = std::max(MIN_LIFETIME, mRandom.Range(e.lifetimeMin, e.lifetimeMax));
    p.startSize = std::max(0.0f, mRandom.Range(e.startSizeMin, e.startSizeMax));
    p.spin = mRandom.Range(e.spinMin, e.spinMax);
    mParticles.push_back(p);
}

void ParticleEmitter::Advance(float seconds) {
    // Written as a negated comparison so that a NaN step is turned away too.
    if (!(seconds > 0.0f) || !IsAlive())
        return;
    const ParticleEffect& e = mEffect;
    // Raising drag to the step's length makes the slowdown independent of frame rate: two steps of
    // 0.25 s keep as much speed as one of 0.5 s.
    const float keep = e.drag >= 1.0f ? 1.0f : std::pow(std::max(0.0f, e.drag), seconds);
    for (Particle& p : mParticles) {
        p.age += seconds;
        p.vx = (p.vx + e.gravityX * seconds) * keep;
        p.vy = (p.vy + e.gravityY * seconds) * keep;
        p.x += p.vx * seconds;
        p.y += p.vy * seconds;
        p.rotation += p.spin * seconds;
    }
    // Dead particles go before emission, which frees their room under the cap, and new ones are
    // not aged by the step that made them.
    std::erase_if(mParticles, [](const Particle& p) { return p.age >= p.lifetime; });

    if (mEmitting) {
        // Only the part of this step that falls inside the duration emits.
        const float active = std::min(seconds, std::max(0.0f, e.duration - mElapsed));
        // The carry holds fractions of a particle between steps: at 10 per second and full motion,
        // a 0.25 s step gives 2.5, so 2 spawn now and 3 on the next step.
        mEmitCarry += e.emissionRate * active * (Accessibility::ReduceMotion() ? 0.5f : 1.0f);
        const int count = static_cast<int>(mEmitCarry);
        // The whole count is taken off even if Emit drops some at the cap, so no backlog builds
        // up.
        mEmitCarry -= static_cast<float>(count);
        Emit(count);
        if (mElapsed + seconds >= e.duration)
            mEmitting = false;
    }
    mElapsed += seconds;
}

const Sprite* ParticleEmitter::ResolveSprite() {
    if (!mSpriteResolved) {
        // Set before the lookup, so a name that is not found is not searched for again on every
        // draw.
        mSpriteResolved = true;
        if (!mEffect.spriteName.empty())
            mSprite = SpriteRegistry::Main().Find(mEffect.spriteName);
    }
    return mSprite.get();
}

void ParticleEmitter::Draw(DrawList& list) {
    if (mParticles.empty())
        return;
    const Sprite* sprite = ResolveSprite();
    const float aspect = sprite ? sprite->Aspect() : 1.0f;
    const ParticleEffect& e = mEffect;
    for (const Particle& p : mParticles) {
        const float t = p.age / p.lifetime;
        const Color tint = Color::Lerp(e.startColor, e.endColor, t);
        // Size is the quad's height, and the aspect widens it below. A start size of 0.2 with an
        // end scale of 0 is 0.1 at half its life.
        const float size = p.startSize * (1.0f + (e.endSizeScale - 1.0f) * t);
        if (tint.a <= 0.0f || size <= 0.0f)
            continue;
        const float hw = 0.5f * size * aspect;
        const float hh = 0.5f * size;
        const float c = std::cos(p.rotation * DEG);
        const float s = std::sin(p.rotation * DEG);
        auto corner = [&](float dx, float dy) {
            return DrawPoint{p.x + dx * c - dy * s, p.y + dx * s + dy * c};
        };
        const std::array<DrawPoint, 4> corners = {corner(-hw, -hh), corner(-hw, hh), corner(hw, hh),
                                                  corner(hw, -hh)};
        if (sprite)
            list.PushSprite(*sprite, corners, tint, e.blend);
        else
            list.PushQuad(nullptr, corners, UvRect{}, tint, e.blend);
    }
}

ParticleWorld& ParticleWorld::Main() {
    static ParticleWorld world;
    return world;
}

void ParticleWorld::Advance(float seconds) {
    const float ambient = Ambient::DeltaTime();
    for (ParticleEmitter* emitter : mEmitters) {
        // An idle emitter has nothing to advance: its effect is not even read.
        if (emitter->IsAlive())
            emitter->Advance(emitter->Effect().ambient ? ambient : seconds);
    }
}

bool ParticleWorld::AnyMoving() const {
    for (const ParticleEmitter* emitter : mEmitters)
        if (!emitter->Effect().ambient && emitter->IsAlive())
            return true;
    return false;
}

int ParticleWorld::ParticleCount() const {
    int count = 0;
    for (const ParticleEmitter* emitter : mEmitters)
        count += emitter->ParticleCount();
    return count;
}

// Compares addresses only and does nothing to the emitter, which is being destroyed when this is
// called.
void ParticleWorld::Remove(ParticleEmitter* emitter) {
    std::erase(mEmitters, emitter);
}

} // namespace engine
