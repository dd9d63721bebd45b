/*
 * Passes turn packets from the game to their consumer through a locked queue of shared pointers.
 * Markers and ordinary packets go through the same Push, so a reader meets START, the packets and
 * END in the order they were added. The GameManager functions at the end only forward to its own
 * queue.
 */
#include "core/AnimationQueue.h"

#include "board/BoardMessageSwapResponsePacket.h"
#include "core/GameManager.h"

void AnimationQueue::AddStartEnqueuePacket() {
    auto packet = std::make_shared<BoardMessageSwapResponsePacket>();
    packet->UpdatePacketForStart();
    Push(std::move(packet));
}

void AnimationQueue::AddEndEnqueuePacket() {
    auto packet = std::make_shared<BoardMessageSwapResponsePacket>();
    packet->UpdatePacketForEnd();
    Push(std::move(packet));
}

void AnimationQueue::StartQueueing() {
    AddStartEnqueuePacket();
    // The flag only reports that a run is open; Enqueue accepts packets whether or not it is set.
    mIsQueueing = true;
}

void AnimationQueue::EndQueueing() {
    AddEndEnqueuePacket();
    mIsQueueing = false;
}

void AnimationQueue::Enqueue(const BoardMessageSwapResponsePacket& packet) {
    // Queues a copy, so the caller may change or reuse its packet afterwards.
    Push(std::make_shared<const BoardMessageSwapResponsePacket>(packet));
}

bool AnimationQueue::Dequeue(std::optional<BoardMessageSwapResponsePacket>& packet) {
    std::shared_ptr<const BoardMessageSwapResponsePacket> oldest;
    {
        // The lock covers only taking the pointer out. The packet itself is copied after the
        // block, which keeps a large copy from holding up a thread that wants to push.
        std::lock_guard lock(mMutex);
        if (!mPacketQueue.empty()) {
            oldest = std::move(mPacketQueue.front());
            mPacketQueue.pop_front();
        }
    }
    if (!oldest) {
        packet.reset();
        return true;
    }
    packet = *oldest;
    return false;
}

void AnimationQueue::Clear() {
    // Drops waiting packets, markers included, but leaves mIsQueueing as it is.
    std::lock_guard lock(mMutex);
    mPacketQueue.clear();
}

void AnimationQueue::Push(std::shared_ptr<const BoardMessageSwapResponsePacket> packet) {
    std::lock_guard lock(mMutex);
    mPacketQueue.push_back(std::move(packet));
}

// The game manager's forwarders live here, next to the packet type they need.
namespace {

AnimationQueue& QueueOf(std::unique_ptr<AnimationQueue>& queue) {
    // SetUp creates the queue; a caller that comes before it still gets a working one.
    if (!queue) {
        queue = std::make_unique<AnimationQueue>();
    }
    return *queue;
}

} // namespace

void GameManager::StartAnimationPacketQueue() {
    QueueOf(mAnimationQueue).StartQueueing();
}

void GameManager::EndAnimationPacketQueue() {
    QueueOf(mAnimationQueue).EndQueueing();
}

void GameManager::AddAnimationPacket(const BoardMessageSwapResponsePacket& packet) {
    QueueOf(mAnimationQueue).Enqueue(packet);
}

bool GameManager::DequeueAnimationPacket(std::optional<BoardMessageSwapResponsePacket>& packet) {
    return QueueOf(mAnimationQueue).Dequeue(packet);
}
