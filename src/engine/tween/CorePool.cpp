#include "engine/tween/CorePool.h"

namespace engine {

namespace {

// Under the address sanitizer every core is a heap block of its own, so that a core used after
// it was freed is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define ORBIT_TWEEN_CORE_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORBIT_TWEEN_CORE_POOL 0
#endif
#endif
#ifndef ORBIT_TWEEN_CORE_POOL
#define ORBIT_TWEEN_CORE_POOL 1
#endif

#if ORBIT_TWEEN_CORE_POOL
// Sizes in steps of GRAIN bytes; bigger blocks, and any beyond KEPT spare ones of a size, go back
// to the heap.
constexpr std::size_t GRAIN = 64;
constexpr std::size_t SIZES = 16;
constexpr int KEPT = 256;

struct SpareBlock {
    SpareBlock* next;
};

// Plain data, so nothing is torn down before the last cores come back at exit.
struct BlockPool {
    SpareBlock* spare[SIZES];
    int count[SIZES];
};
thread_local BlockPool sBlockPool{};

std::size_t SizeClass(std::size_t size) {
    return size == 0 ? 0 : (size - 1) / GRAIN;
}
#endif

} // namespace

void* CorePool::Take(std::size_t size) {
#if ORBIT_TWEEN_CORE_POOL
    const std::size_t c = SizeClass(size);
    if (c < SIZES) {
        if (SpareBlock* block = sBlockPool.spare[c]) {
            sBlockPool.spare[c] = block->next;
            --sBlockPool.count[c];
            return block;
        }
        return ::operator new((c + 1) * GRAIN);
    }
#endif
    return ::operator new(size);
}

void CorePool::Give(void* block, std::size_t size) noexcept {
#if ORBIT_TWEEN_CORE_POOL
    const std::size_t c = SizeClass(size);
    if (c < SIZES) {
        if (sBlockPool.count[c] < KEPT) {
            sBlockPool.spare[c] = new (block) SpareBlock{sBlockPool.spare[c]};
            ++sBlockPool.count[c];
            return;
        }
        ::operator delete(block, (c + 1) * GRAIN);
        return;
    }
#endif
    ::operator delete(block, size);
}

} // namespace engine
