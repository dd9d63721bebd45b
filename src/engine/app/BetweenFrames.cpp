/*
 * Gathers tasks from several threads in one mutex-guarded queue and runs them in batches on the
 * thread calling RunPosted.
 */
#include "engine/app/BetweenFrames.h"

#include <mutex>
#include <utility>
#include <vector>

namespace engine::BetweenFrames {

namespace {

std::mutex& Lock() {
    static std::mutex lock;
    return lock;
}

std::vector<std::function<void()>>& Queue() {
    static std::vector<std::function<void()>> queue;
    return queue;
}

} // namespace

void Post(std::function<void()> task) {
    std::lock_guard<std::mutex> guard(Lock());
    Queue().push_back(std::move(task));
}

void RunPosted() {
    std::vector<std::function<void()>> due;
    {
        std::lock_guard<std::mutex> guard(Lock());
        // Taking the whole batch lets tasks run unlocked, so one may call Post without
        // deadlocking.
        due.swap(Queue());
    }
    for (std::function<void()>& task : due) {
        task();
    }
}

void Clear() {
    // Outlives the guard, so captured objects are destroyed after unlocking and their destructors
    // may call Post.
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard<std::mutex> guard(Lock());
        dropped.swap(Queue());
    }
}

std::size_t Pending() {
    std::lock_guard<std::mutex> guard(Lock());
    return Queue().size();
}

} // namespace engine::BetweenFrames
