#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

/// A first-in first-out queue in one ring of storage, which it keeps: unlike a deque used as a
/// queue, pushing and popping in turn never touches the heap once it has held its most.
template <class T> class RingQueue {
public:
    bool empty() const { return mCount == 0; }
    std::size_t size() const { return mCount; }
    T& front() { return mItems[mHead]; }
    const T& front() const { return mItems[mHead]; }
    /// The i-th waiting item, the front being 0.
    const T& operator[](std::size_t i) const { return mItems[(mHead + i) % mItems.size()]; }

    void push_back(T item) {
        if (mCount == mItems.size()) {
            Grow();
        }
        mItems[(mHead + mCount) % mItems.size()] = std::move(item);
        ++mCount;
    }
    void pop_front() {
        mItems[mHead] = T{};
        mHead = (mHead + 1) % mItems.size();
        --mCount;
    }
    void clear() {
        while (!empty()) {
            pop_front();
        }
        mHead = 0;
    }

private:
    void Grow() {
        std::vector<T> items(mItems.empty() ? 16 : mItems.size() * 2);
        for (std::size_t i = 0; i < mCount; ++i) {
            items[i] = std::move(mItems[(mHead + i) % mItems.size()]);
        }
        mItems = std::move(items);
        mHead = 0;
    }

    std::vector<T> mItems;
    std::size_t mHead = 0;
    std::size_t mCount = 0;
};

} // namespace engine
