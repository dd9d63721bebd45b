/*
 * Manages the lifetime of coroutine frames and the hand-over between a routine and one it awaits:
 * awaiting stores the parent as the child's continuation, and the child's final suspend jumps back
 * to it.
 */
#include "engine/routine/Routine.h"

#include "engine/BlockPool.h"

#include <new>

namespace engine {

namespace {
thread_local BlockPool<32, 64> sFrames;
} // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    return sFrames.Take(size);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    sFrames.Give(frame, size);
}

std::coroutine_handle<>
Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    // A nested routine hands control straight back to the routine that awaited it.
    if (auto next = h.promise().mContinuation)
        return next;
    // A root routine has no continuation, so control returns to whoever called resume().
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
    // Sharing the parent's state lets a wait inside the child park the whole chain on the same
    // runner.
    mChild.promise().mState = parent.promise().mState;
    mChild.promise().mContinuation = parent;
    return mChild;
}

void Routine::Awaiter::await_resume() const {
    if (mChild && mChild.promise().mException)
        std::rethrow_exception(mChild.promise().mException);
}

} // namespace engine
