#pragma once

#include "engine/Sanitizer.h"

#include <cstddef>
#include <new>
#include <utility>
#include <vector>

namespace engine {

/// Spare vectors of T, per thread: lists made and dropped every move (path points, shake points,
/// sequence items) take the storage of dropped ones instead of going to the heap.
template <class T> class ListPool {
public:
    /// Spare lists kept at most; more go back to the heap.
    static constexpr int KEPT = 128;
    /// Lists bigger than this (in bytes of storage) go back to the heap rather than sit unused.
    static constexpr std::size_t MAX_KEPT_BYTES = 16 * 1024;
    static constexpr bool ENABLED = ORBIT_ADDRESS_SANITIZER == 0;

    /// An empty list with the storage of one handed back earlier: the latest one with room for
    /// atLeast elements, or a new list when none has. Small lists stay for small needs.
    static std::vector<T> Take(std::size_t atLeast = 0) {
        if constexpr (ENABLED) {
            Spares& spares = sSpares;
            for (int i = spares.count - 1; i >= 0; --i) {
                std::vector<T>* kept = spares.At(i);
                if (kept->capacity() < atLeast)
                    continue;
                std::vector<T> list = std::move(*kept);
                kept->~vector();
                // The last spare fills the gap.
                if (--spares.count != i) {
                    std::vector<T>* last = spares.At(spares.count);
                    ::new (static_cast<void*>(kept)) std::vector<T>(std::move(*last));
                    last->~vector();
                }
                return list;
            }
        }
        return {};
    }

    /// Empties the list and keeps its storage for the next Take.
    static void Give(std::vector<T>&& list) {
        // Emptied before the pool is touched: dropping the elements may hand back lists of
        // their own.
        list.clear();
        if constexpr (ENABLED) {
            Spares& spares = sSpares;
            if (list.capacity() > 0 && list.capacity() * sizeof(T) <= MAX_KEPT_BYTES &&
                spares.count < KEPT) {
                ::new (static_cast<void*>(spares.At(spares.count))) std::vector<T>(std::move(list));
                ++spares.count;
                return;
            }
        }
        std::vector<T>().swap(list);
    }

    /// Spare lists held now (for tests).
    static int SpareCount() {
        if constexpr (ENABLED)
            return sSpares.count;
        return 0;
    }

private:
    // Raw slots, never torn down: lists still come back while the program exits, after the
    // thread's own objects are gone.
    struct Spares {
        alignas(std::vector<T>) unsigned char slots[KEPT][sizeof(std::vector<T>)];
        int count;
        std::vector<T>* At(int i) {
            return std::launder(reinterpret_cast<std::vector<T>*>(slots[i]));
        }
    };
    static thread_local Spares sSpares;
};

template <class T> thread_local typename ListPool<T>::Spares ListPool<T>::sSpares{};

} // namespace engine
