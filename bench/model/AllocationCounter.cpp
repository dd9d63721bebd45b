#include "model/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace benchalloc {
namespace {
bool sCounting = false;
uint64_t sCount = 0;

void* Allocate(std::size_t size) {
    if (sCounting) {
        ++sCount;
    }
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    if (sCounting) {
        ++sCount;
    }
    auto align = static_cast<std::size_t>(alignment);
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
