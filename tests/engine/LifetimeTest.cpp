#include "engine/Lifetime.h"

#include <gtest/gtest.h>

#include <memory>

using engine::Lifetime;
using engine::LifetimeWatch;

TEST(LifetimeTest, AWatchTellsAnEmptyOneFromOneWhoseOwnerIsGone) {
    const LifetimeWatch empty;
    EXPECT_FALSE(empty.Watching());
    EXPECT_FALSE(empty.Alive());

    auto owner = std::make_unique<Lifetime>();
    const LifetimeWatch watch = owner->Watch();
    const LifetimeWatch copy = watch;
    EXPECT_TRUE(watch.Watching());
    EXPECT_TRUE(watch.Alive());

    // Ended early, then freed: dead for good, and still a watch that was made from a lifetime.
    owner->End();
    EXPECT_FALSE(watch.Alive());
    EXPECT_TRUE(watch.Watching());
    EXPECT_FALSE(owner->Watch().Alive()) << "watched only once it had ended";
    EXPECT_TRUE(owner->Watch().Watching());
    owner.reset();
    EXPECT_FALSE(copy.Alive());
    EXPECT_TRUE(copy.Watching());

    // A copied lifetime is a new one: the copy's watches do not follow the original.
    Lifetime first;
    Lifetime second = first;
    const LifetimeWatch ofSecond = second.Watch();
    first.End();
    EXPECT_TRUE(ofSecond.Alive());
}
