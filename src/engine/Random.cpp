/*
 * Steps a 64-bit state by a multiply and an add, and scrambles the state from before each step
 * into 32 output bits. Both ranges draw on those bits, so every call moves the one sequence on.
 */
#include "engine/Random.h"

namespace engine {

RandomGenerator Random::sGenerator{0};

namespace {
constexpr uint64_t MULTIPLIER = 6364136223846793005ULL;
constexpr uint64_t STREAM = 1442695040888963407ULL;
} // namespace

void RandomGenerator::Seed(uint64_t seed) {
    mState = 0;
    // An odd increment is needed for the state to pass through all 2^64 values.
    mIncrement = STREAM | 1u;
    NextU32();
    mState += seed;
    NextU32();
}

uint32_t RandomGenerator::NextU32() {
    uint64_t old = mState;
    mState = old * MULTIPLIER + mIncrement;
    auto xorShifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    // The mask turns a left shift of 32, undefined when rot is 0, into 0.
    return (xorShifted >> rot) | (xorShifted << ((32u - rot) & 31u));
}

int RandomGenerator::Range(int min, int max) {
    if (max <= min) {
        return min;
    }
    // Lemire's multiply-and-reject: unbiased and independent of the standard library.
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
    uint64_t product = static_cast<uint64_t>(NextU32()) * span;
    auto low = static_cast<uint32_t>(product);
    if (low < span) {
        // This is 2^32 mod span: for span 6 it is 4, so low words 0 to 3 are redrawn and each
        // result keeps equally many draws.
        uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            product = static_cast<uint64_t>(NextU32()) * span;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(product >> 32));
}

float RandomGenerator::Range(float min, float max) {
    // 24 bits give every representable step of a float in [0, 1] with both ends reachable.
    constexpr uint32_t STEPS = (1u << 24) - 1u;
    float unit = static_cast<float>(NextU32() >> 8) / static_cast<float>(STEPS);
    float value = min + (max - min) * unit;
    // Rounding in the sum could miss max at the top step.
    return unit >= 1.0f ? max : value;
}

} // namespace engine
