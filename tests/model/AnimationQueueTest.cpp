/*
 * Checks that board packets leave the queue in the order they entered, that start and end markers
 * travel through it as packets of their own, and that the game manager passes its calls on to such
 * a queue. Dequeue answers true when there was nothing to take, so a false result is the one that
 * comes with a packet.
 */
#include "core/AnimationQueue.h"
#include "board/BoardMessageSwapResponsePacket.h"
#include "core/GameManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>
#include <vector>

namespace {

// The column works as a tag that tells a test which packet came out.
BoardMessageSwapResponsePacket Marked(int column) {
    BoardMessageSwapResponsePacket packet;
    packet.mBoardIndex = {column, 0};
    return packet;
}

std::vector<BoardPieceAnimationType> StepTypes(const BoardMessageSwapResponsePacket& packet) {
    std::vector<BoardPieceAnimationType> types;
    for (const auto& step : packet.mAnimationStepsList) {
        types.push_back(step.mType);
    }
    return types;
}

} // namespace

TEST(AnimationQueue, DequeueReportsEmptyWithTrue) {
    AnimationQueue queue;
    // Starts filled, so the test also shows that an empty queue resets the caller's packet instead
    // of leaving the old one.
    std::optional<BoardMessageSwapResponsePacket> packet = Marked(4);
    EXPECT_TRUE(queue.Dequeue(packet));
    EXPECT_FALSE(packet.has_value());
}

TEST(AnimationQueue, MarkersBracketPacketsInOrder) {
    AnimationQueue queue;
    EXPECT_FALSE(queue.IsQueueing());
    queue.StartQueueing();
    EXPECT_TRUE(queue.IsQueueing());
    queue.Enqueue(Marked(1));
    queue.Enqueue(Marked(2));
    queue.EndQueueing();
    EXPECT_FALSE(queue.IsQueueing());

    using T = BoardPieceAnimationType;
    std::optional<BoardMessageSwapResponsePacket> packet;
    // Asserted, because the next check dereferences the optional.
    ASSERT_FALSE(queue.Dequeue(packet));
    EXPECT_EQ(StepTypes(*packet), std::vector<T>{T::START});
    ASSERT_FALSE(queue.Dequeue(packet));
    EXPECT_EQ(packet->mBoardIndex[0], 1);
    EXPECT_TRUE(packet->mAnimationStepsList.empty());
    ASSERT_FALSE(queue.Dequeue(packet));
    EXPECT_EQ(packet->mBoardIndex[0], 2);
    ASSERT_FALSE(queue.Dequeue(packet));
    EXPECT_EQ(StepTypes(*packet), std::vector<T>{T::END});
    EXPECT_TRUE(queue.Dequeue(packet));

    queue.Enqueue(Marked(3));
    queue.AddStartEnqueuePacket();
    queue.Clear();
    EXPECT_TRUE(queue.Dequeue(packet));
}

TEST(AnimationQueue, FilledAndDrainedFromTwoThreads) {
    AnimationQueue queue;
    constexpr int COUNT = 2000;
    std::thread producer([&] {
        for (int i = 0; i < COUNT; ++i) {
            queue.Enqueue(Marked(i));
        }
    });
    std::vector<int> seen;
    std::optional<BoardMessageSwapResponsePacket> packet;
    // An empty answer only means that the producer is behind, so the loop asks again until 2000
    // packets have arrived.
    while (static_cast<int>(seen.size()) < COUNT) {
        if (!queue.Dequeue(packet)) {
            seen.push_back(packet->mBoardIndex[0]);
        }
    }
    producer.join();
    for (int i = 0; i < COUNT; ++i) {
        ASSERT_EQ(seen[i], i);
    }
}

TEST(AnimationQueue, GameManagerForwardsToItsQueue) {
    GameManager gm;
    gm.SetUp();
    gm.StartAnimationPacketQueue();
    EXPECT_TRUE(gm.mAnimationQueue->IsQueueing());
    gm.AddAnimationPacket(Marked(5));
    gm.EndAnimationPacketQueue();
    std::optional<BoardMessageSwapResponsePacket> packet;
    int taken = 0;
    while (!gm.DequeueAnimationPacket(packet)) {
        ++taken;
    }
    // The start marker, packet 5 and the end marker make three.
    EXPECT_EQ(taken, 3);
    EXPECT_FALSE(gm.mAnimationQueue->IsQueueing());
}
