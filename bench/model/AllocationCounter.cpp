/*
 * Replaces the global operator new and delete so that a benchmark can count the allocations made
 * in a chosen region. The throwing forms go through Allocate or AllocateAligned, which call Count
 * before asking the C library for memory; Count does nothing until Start sets the flag. One flag
 * and one total serve the whole program, so regions cannot nest and the measured code should
 * allocate on a single thread. With tracing on, each counted allocation also prints its call
 * stack.
 */
#include "model/AllocationCounter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <execinfo.h>
#include <new>
#include <unistd.h>

namespace benchalloc {
namespace {
// Set by constant initialisation, so an operator new that runs during the start-up of another file
// already finds counting off.
bool sCounting = false;
uint64_t sCount = 0;
// ORBIT_ALLOC_TRACE=1 prints the call stack of every counted allocation to standard error, to
// find out where a figure comes from (addr2line -f -C -e <binary> turns the offsets into names).
const bool sTrace = std::getenv("ORBIT_ALLOC_TRACE") != nullptr;
// True while a stack is being printed. An allocation made by the printing itself is still counted
// but not traced, so Trace cannot call itself without end.
bool sTracing = false;

// Kept out of line, so counting stays a flag test and an increment in every operator new.
[[gnu::noinline, gnu::cold]] void Trace(std::size_t size) {
    sTracing = true;
    void* frames[24];
    const int depth = backtrace(frames, 24);
    // The text is built on the stack and sent with write, because this runs inside operator new
    // and should not allocate through it.
    char line[256];
    const int length = snprintf(line, sizeof line, "-- allocation of %zu bytes\n", size);
    write(STDERR_FILENO, line, static_cast<std::size_t>(length));
    // Frame 0 is Trace itself, so it is left out.
    for (int i = 1; i < depth; ++i) {
        Dl_info info{};
        if (dladdr(frames[i], &info) == 0 || info.dli_fbase == nullptr) {
            continue;
        }
        // A return address points just after its call; one byte less falls inside the call, so the
        // lookup names the calling line. With base 0x1000 and return address 0x1250 the offset is
        // 0x24f.
        const auto offset =
            static_cast<const char*>(frames[i]) - static_cast<const char*>(info.dli_fbase) - 1;
        const int n = snprintf(line, sizeof line, "%s +0x%tx\n",
                               info.dli_fname ? info.dli_fname : "?", offset);
        // snprintf returns the length the full text would have had. For a 300-character line the
        // buffer holds 255, and the minimum keeps write from reading past it.
        write(STDERR_FILENO, line, static_cast<std::size_t>(std::min(n, int(sizeof line) - 1)));
    }
    sTracing = false;
}

inline void Count(std::size_t size) {
    if (!sCounting) {
        return;
    }
    ++sCount;
    if (sTrace && !sTracing) [[unlikely]] {
        Trace(size);
    }
}

void* Allocate(std::size_t size) {
    Count(size);
    // malloc may answer null for size 0, which would look like a failure here, so at least one
    // byte is requested.
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    Count(size);
    auto align = static_cast<std::size_t>(alignment);
    // Rounds up to a multiple of the alignment, as aligned_alloc expects: size 20 at alignment 16
    // gives 35 / 16 * 16 = 32. Size 0 rounds to 0 and is replaced by one alignment unit below.
    std::size_t rounded = (size + align - 1) / align * align;
    if (void* memory = std::aligned_alloc(align, rounded == 0 ? align : rounded)) {
        return memory;
    }
    throw std::bad_alloc();
}
} // namespace

void Start() {
    sCount = 0;
    sCounting = true;
}

uint64_t Stop() {
    sCounting = false;
    return sCount;
}

// Gives the running total without stopping, so it can be read more than once; counting goes on
// until the scope is destroyed.
uint64_t AllocationScope::Count() {
    return sCount;
}

} // namespace benchalloc

void* operator new(std::size_t size) {
    return benchalloc::Allocate(size);
}
void* operator new[](std::size_t size) {
    return benchalloc::Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return benchalloc::AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return benchalloc::AllocateAligned(size, alignment);
}
// The forms that answer null instead of throwing count too, and must pair with the frees below.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    benchalloc::Count(size);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    benchalloc::Count(size);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    // The exception has to be caught here, since one leaving a noexcept function would end the
    // program.
    try {
        return benchalloc::AllocateAligned(size, alignment);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return benchalloc::AllocateAligned(size, alignment);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(memory);
}
// Memory from both malloc and aligned_alloc is released with free, so every form of delete does
// the same and ignores the size and alignment it is given.
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}
