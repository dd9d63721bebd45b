#include "engine/routine/Routine.h"

#include <new>

namespace engine {

namespace {

// Routine frames recycled by size, in steps of GRAIN bytes; bigger frames, and any beyond KEPT
// spare ones of a size, go back to the heap. Under the address sanitizer every frame is a heap
// block of its own, so that a frame used after its routine ended is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define ORBIT_ROUTINE_FRAME_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORBIT_ROUTINE_FRAME_POOL 0
#endif
#endif
#ifndef ORBIT_ROUTINE_FRAME_POOL
#define ORBIT_ROUTINE_FRAME_POOL 1
#endif

#if ORBIT_ROUTINE_FRAME_POOL
constexpr std::size_t GRAIN = 64;
constexpr std::size_t SIZES = 32;
constexpr int KEPT = 64;

struct SpareFrame {
    SpareFrame* next;
};

// Plain data, so nothing is torn down before the last frames come back at exit.
struct FramePool {
    SpareFrame* spare[SIZES];
    int count[SIZES];
};
thread_local FramePool sFramePool{};

std::size_t SizeClass(std::size_t size) {
    return size == 0 ? 0 : (size - 1) / GRAIN;
}
#endif

} // namespace

void* Routine::promise_type::operator new(std::size_t size) {
#if ORBIT_ROUTINE_FRAME_POOL
    const std::size_t c = SizeClass(size);
    if (c < SIZES) {
        if (SpareFrame* frame = sFramePool.spare[c]) {
            sFramePool.spare[c] = frame->next;
            --sFramePool.count[c];
            return frame;
        }
        return ::operator new((c + 1) * GRAIN);
    }
#endif
    return ::operator new(size);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
#if ORBIT_ROUTINE_FRAME_POOL
    const std::size_t c = SizeClass(size);
    if (c < SIZES) {
        if (sFramePool.count[c] < KEPT) {
            sFramePool.spare[c] = new (frame) SpareFrame{sFramePool.spare[c]};
            ++sFramePool.count[c];
            return;
        }
        ::operator delete(frame, (c + 1) * GRAIN);
        return;
    }
#endif
    ::operator delete(frame, size);
}

std::coroutine_handle<>
Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    // A nested routine hands control straight back to the routine that awaited it.
    if (auto next = h.promise().mContinuation)
        return next;
    return std::noop_coroutine();
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (mHandle)
            mHandle.destroy();
        mHandle = std::exchange(other.mHandle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (mHandle)
        mHandle.destroy();
}

std::coroutine_handle<> Routine::Awaiter::await_suspend(Handle parent) noexcept {
    mChild.promise().mState = parent.promise().mState;
    mChild.promise().mContinuation = parent;
    return mChild;
}

void Routine::Awaiter::await_resume() const {
    if (mChild && mChild.promise().mException)
        std::rethrow_exception(mChild.promise().mException);
}

} // namespace engine
