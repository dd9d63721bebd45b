/*
 * Checks that a queue hands items back in the order they went in while its storage wraps and
 * grows, and that it gives up its share of an item once that item is popped or cleared.
 */
#include "engine/RingQueue.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

TEST(RingQueueTest, KeepsOrderAcrossWrapsAndGrowth) {
    engine::RingQueue<int> queue;
    std::vector<int> out;
    int next = 0;
    // Pushes run ahead of pops so the ring wraps, fills and grows while items wait.
    for (int round = 0; round < 40; ++round) {
        for (int i = 0; i < 3; ++i) {
            queue.push_back(next++);
        }
        for (int i = 0; i < 2; ++i) {
            out.push_back(queue.front());
            queue.pop_front();
        }
    }
    // A round pushes 3 and pops 2, so 40 rounds leave 120 - 80 = 40 items, the oldest holding 80.
    EXPECT_EQ(queue.size(), 40u);
    EXPECT_EQ(queue[0], 80);
    EXPECT_EQ(queue[39], 119);
    while (!queue.empty()) {
        out.push_back(queue.front());
        queue.pop_front();
    }
    ASSERT_EQ(out.size(), 120u);
    for (int i = 0; i < 120; ++i) {
        EXPECT_EQ(out[static_cast<size_t>(i)], i);
    }
}

TEST(RingQueueTest, PoppedAndClearedItemsAreLetGo) {
    engine::RingQueue<std::shared_ptr<int>> queue;
    auto item = std::make_shared<int>(1);
    queue.push_back(item);
    queue.push_back(item);
    queue.pop_front();
    EXPECT_EQ(item.use_count(), 2);
    queue.clear();
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(item.use_count(), 1);
}
