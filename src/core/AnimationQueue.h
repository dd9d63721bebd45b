#pragma once

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

class BoardMessageSwapResponsePacket;

/// First-in-first-out queue of turn packets, safe to fill and drain from different threads.
/// START and END marker packets bracket a run of queued packets.
class AnimationQueue {
public:
    AnimationQueue() = default;
    AnimationQueue(const AnimationQueue&) = delete;
    AnimationQueue& operator=(const AnimationQueue&) = delete;

    bool IsQueueing() const { return mIsQueueing.load(); }

    void AddStartEnqueuePacket();
    void AddEndEnqueuePacket();
    void StartQueueing();
    void EndQueueing();
    void Enqueue(const BoardMessageSwapResponsePacket& packet);
    /// True when the queue was empty and nothing was taken (packet is reset); false when the
    /// oldest packet was taken into packet.
    bool Dequeue(std::optional<BoardMessageSwapResponsePacket>& packet);
    void Clear();

    std::atomic<bool> mIsQueueing{false};

private:
    void Push(std::shared_ptr<const BoardMessageSwapResponsePacket> packet);

    mutable std::mutex mMutex;
    std::deque<std::shared_ptr<const BoardMessageSwapResponsePacket>> mPacketQueue;
};
