/*
 * Forwards to a block pool of which each thread has its own, so threads never share one.
 */
#include "engine/tween/CorePool.h"

#include "engine/BlockPool.h"

namespace engine {

namespace {
thread_local BlockPool<16, 256> sBlocks;
} // namespace

void* CorePool::Take(std::size_t size) {
    return sBlocks.Take(size);
}

void CorePool::Give(void* block, std::size_t size) noexcept {
    sBlocks.Give(block, size);
}

} // namespace engine
