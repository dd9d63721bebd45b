/*
 * Pins the draws of RandomGenerator for a fixed seed and checks the limits of its integer and
 * float ranges: integers leave the maximum out, floats may reach it. The tests build their own
 * generators from fixed seeds, so they give the same result on each run.
 */
#include "engine/Random.h"

#include <gtest/gtest.h>

#include <array>

using engine::RandomGenerator;

// Pinned so that a change of generator, which would change every board, cannot pass unnoticed.
TEST(Random, SequenceIsPinnedForSeedTen) {
    RandomGenerator generator(10);
    std::array<int, 8> draws{};
    for (int& draw : draws) {
        draw = generator.Range(0, 6);
    }
    // The literal values: the same on every platform and standard library.
    EXPECT_EQ(draws, (std::array<int, 8>{1, 1, 0, 1, 0, 0, 1, 1}));
    // A new generator for each check, so that the value is the first draw of seed 10 and not the
    // ninth.
    EXPECT_EQ(RandomGenerator(10).NextU32(), 1234817989u);
    EXPECT_FLOAT_EQ(RandomGenerator(10).Range(0.0f, 1.0f), 0.287503451f);
    RandomGenerator again(10);
    for (int draw : draws) {
        EXPECT_EQ(draw, again.Range(0, 6));
    }
    RandomGenerator other(11);
    int same = 0;
    for (int draw : draws) {
        same += draw == other.Range(0, 6) ? 1 : 0;
    }
    // Another seed may agree on some draws, but not on all eight.
    EXPECT_LT(same, 8);
}

TEST(Random, IntegerRangeExcludesMaximumAndCoversAll) {
    RandomGenerator generator(10);
    std::array<int, 6> counts{};
    for (int i = 0; i < 60000; ++i) {
        int value = generator.Range(0, 6);
        ASSERT_GE(value, 0);
        ASSERT_LT(value, 6);
        ++counts[value];
    }
    for (int count : counts) {
        // 60000 draws over six values give 10000 each on average. The standard deviation is about
        // 91, so 500 leaves ample room for an even generator.
        EXPECT_NEAR(count, 10000, 500);
    }
    // An empty or reversed range gives the minimum.
    EXPECT_EQ(generator.Range(5, 5), 5);
    EXPECT_EQ(generator.Range(5, 2), 5);
    for (int i = 0; i < 1000; ++i) {
        int value = generator.Range(-3, -1);
        ASSERT_TRUE(value == -3 || value == -2);
    }
    // The width of this range, 4294967295, does not fit in a signed 32-bit integer, so it tests
    // the arithmetic inside Range as well as the limit.
    int wide = generator.Range(INT32_MIN, INT32_MAX);
    EXPECT_LT(wide, INT32_MAX);
}

TEST(Random, FloatRangeIncludesBothEnds) {
    RandomGenerator generator(10);
    // They start at the opposite ends, so that the draws alone move them. About 200 of the 200000
    // draws should fall in the last thousandth at each end.
    float low = 1.0f, high = 0.0f;
    for (int i = 0; i < 200000; ++i) {
        float value = generator.Range(0.0f, 1.0f);
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
        low = std::min(low, value);
        high = std::max(high, value);
    }
    EXPECT_LT(low, 0.001f);
    EXPECT_GT(high, 0.999f);
    EXPECT_EQ(generator.Range(2.5f, 2.5f), 2.5f);
}
