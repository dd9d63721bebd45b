#pragma once

#include "engine/Sanitizer.h"

#include <cstddef>
#include <new>

namespace engine {

/// Memory blocks recycled by size, in steps of GRAIN bytes: what is made and dropped every move
/// (tween cores, routine frames) reuses the blocks of what went before instead of the heap.
/// Bigger blocks, and any beyond KEPT spare ones of a size, go back to the heap; so does every
/// block under the address sanitizer. Plain data, so that a pool kept in a thread_local is not
/// torn down before the last blocks come back at exit.
template <std::size_t SIZES, int KEPT> class BlockPool {
public:
    static constexpr std::size_t GRAIN = 64;
    static constexpr bool ENABLED = ORBIT_ADDRESS_SANITIZER == 0;

    void* Take(std::size_t size) {
        const std::size_t c = SizeClass(size);
        if (ENABLED && c < SIZES) {
            if (Spare* block = mSpare[c]) {
                mSpare[c] = block->next;
                --mCount[c];
                return block;
            }
            return ::operator new((c + 1) * GRAIN);
        }
        return ::operator new(size);
    }

    /// `size` is the one the block was taken with.
    void Give(void* block, std::size_t size) noexcept {
        const std::size_t c = SizeClass(size);
        if (ENABLED && c < SIZES) {
            if (mCount[c] < KEPT) {
                mSpare[c] = new (block) Spare{mSpare[c]};
                ++mCount[c];
                return;
            }
            ::operator delete(block, (c + 1) * GRAIN);
            return;
        }
        ::operator delete(block, size);
    }

private:
    struct Spare {
        Spare* next;
    };

    static constexpr std::size_t SizeClass(std::size_t size) {
        return size == 0 ? 0 : (size - 1) / GRAIN;
    }

    Spare* mSpare[SIZES] = {};
    int mCount[SIZES] = {};
};

} // namespace engine
