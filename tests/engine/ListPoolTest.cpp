/*
 * Checks that a pool of spare vectors hands back their storage, picks one with enough capacity,
 * and limits what it keeps. The pool is static per element type, so spares outlast a test; those
 * that count Spot spares drain that pool first. Tests that need storage to be kept are skipped
 * when pooling is off.
 */
#include "engine/ListPool.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace engine;

namespace {
struct Spot {
    float x = 0, y = 0;
};
struct Big {
    char bytes[1024];
};

/// Empties a pool so that a test sees only what it gave.
template <class T> void Drain() {
    // The count must be checked first, since Take on an empty pool still returns a list, just a
    // new one.
    while (ListPool<T>::SpareCount() > 0)
        ListPool<T>::Take();
}
} // namespace

TEST(ListPoolTest, TakeHandsBackTheStorageThatWasGiven) {
    if (!ListPool<Spot>::ENABLED)
        GTEST_SKIP() << "lists are plain heap blocks under the address sanitizer";
    Drain<Spot>();
    EXPECT_EQ(ListPool<Spot>::Take().capacity(), 0u);

    std::vector<Spot> list(40);
    const Spot* storage = list.data();
    const std::size_t capacity = list.capacity();
    ListPool<Spot>::Give(std::move(list));
    EXPECT_EQ(ListPool<Spot>::SpareCount(), 1);

    std::vector<Spot> again = ListPool<Spot>::Take();
    EXPECT_TRUE(again.empty());
    EXPECT_EQ(again.capacity(), capacity);
    // The element fits the old capacity, so nothing is reallocated and the data pointer must be
    // the one given.
    again.push_back({1, 2});
    EXPECT_EQ(again.data(), storage);
    EXPECT_EQ(ListPool<Spot>::SpareCount(), 0);

    // Lists with no storage, and lists too big to sit idle, are not kept.
    ListPool<Spot>::Give(std::vector<Spot>{});
    // Rounding down and adding one gives the smallest count whose bytes exceed the limit, whether
    // or not it divides evenly.
    std::vector<Big> huge(ListPool<Big>::MAX_KEPT_BYTES / sizeof(Big) + 1);
    ListPool<Big>::Give(std::move(huge));
    EXPECT_EQ(ListPool<Spot>::SpareCount(), 0);
    EXPECT_EQ(ListPool<Big>::SpareCount(), 0);
}

TEST(ListPoolTest, TakeFindsAListWithRoomEnough) {
    if (!ListPool<Spot>::ENABLED)
        GTEST_SKIP() << "lists are plain heap blocks under the address sanitizer";
    Drain<Spot>();
    // The largest goes in the middle, so asking for 50 has to search past the latest spare, which
    // holds 6.
    for (std::size_t size : {4u, 100u, 6u}) {
        std::vector<Spot> list;
        list.reserve(size);
        ListPool<Spot>::Give(std::move(list));
    }
    EXPECT_GE(ListPool<Spot>::Take(50).capacity(), 100u);
    EXPECT_EQ(ListPool<Spot>::Take(1000).capacity(), 0u); // none fits: a new list, spares kept
    ASSERT_EQ(ListPool<Spot>::SpareCount(), 2);
    EXPECT_GE(ListPool<Spot>::Take().capacity(), 6u); // the latest first
    EXPECT_GE(ListPool<Spot>::Take().capacity(), 4u);
    EXPECT_EQ(ListPool<Spot>::SpareCount(), 0);
}

TEST(ListPoolTest, KeepsAtMostItsBound) {
    if (!ListPool<Spot>::ENABLED)
        GTEST_SKIP() << "lists are plain heap blocks under the address sanitizer";
    Drain<Spot>();
    for (int i = 0; i < ListPool<Spot>::KEPT + 5; ++i)
        ListPool<Spot>::Give(std::vector<Spot>(4));
    EXPECT_EQ(ListPool<Spot>::SpareCount(), ListPool<Spot>::KEPT);
    Drain<Spot>();
}

// Runs with pooling off as well: the three copies must be released by Give itself, not at a later
// Take.
TEST(ListPoolTest, GivingDropsTheElementsAtOnce) {
    auto shared = std::make_shared<int>(1);
    std::vector<std::shared_ptr<int>> list(3, shared);
    EXPECT_EQ(shared.use_count(), 4);
    ListPool<std::shared_ptr<int>>::Give(std::move(list));
    EXPECT_EQ(shared.use_count(), 1);
    EXPECT_TRUE(ListPool<std::shared_ptr<int>>::Take().empty());
}
