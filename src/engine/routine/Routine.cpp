#include "engine/routine/Routine.h"

namespace engine {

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
