#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace engine {

/// Blocks for tween cores (object and reference count together) kept by size, so that tweens
/// started every move reuse the memory of finished ones instead of going to the heap.
namespace CorePool {
void* Take(std::size_t size);
void Give(void* block, std::size_t size) noexcept;
} // namespace CorePool

template <class T> struct CoreAllocator {
    using value_type = T;

    CoreAllocator() = default;
    template <class U> CoreAllocator(const CoreAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
        return static_cast<T*>(CorePool::Take(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { CorePool::Give(p, n * sizeof(T)); }

    template <class U> bool operator==(const CoreAllocator<U>&) const noexcept { return true; }
};

/// make_shared for tween cores, with the block from the pool.
template <class T, class... Args> std::shared_ptr<T> MakeCore(Args&&... args) {
    return std::allocate_shared<T>(CoreAllocator<T>{}, std::forward<Args>(args)...);
}

} // namespace engine
