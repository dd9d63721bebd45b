#pragma once

#include <cstdint>

namespace engine {

/// A small deterministic generator (PCG32). The same seed yields the same sequence on every
/// platform and standard library, which is what makes a session replayable.
class RandomGenerator {
public:
    explicit RandomGenerator(uint64_t seed = 0) { Seed(seed); }

    void Seed(uint64_t seed);
    uint32_t NextU32();

    /// Uniform integer in [min, max); returns min when max <= min.
    int Range(int min, int max);
    /// Uniform float in [min, max], both ends included.
    float Range(float min, float max);
    /// Uniform float in [0, 1].
    float Value() { return Range(0.0f, 1.0f); }

    uint64_t State() const { return mState; }

private:
    uint64_t mState = 0;
    uint64_t mIncrement = 0;
};

/// The game's one global generator. Cosmetic randomness (particles) uses its own
/// RandomGenerator so that what is drawn never shifts this sequence.
class Random {
public:
    static void InitState(uint64_t seed) { sGenerator.Seed(seed); }
    static int Range(int min, int max) { return sGenerator.Range(min, max); }
    static float Range(float min, float max) { return sGenerator.Range(min, max); }
    static float Value() { return sGenerator.Value(); }
    static RandomGenerator& Generator() { return sGenerator; }

private:
    static RandomGenerator sGenerator;
};

} // namespace engine
