#pragma once

#include "engine/InlineFunction.h"

#include <coroutine>
#include <cstddef>
#include <exception>
#include <utility>

namespace engine {

struct RoutineState;

/// A C++20 coroutine the engine resumes frame by frame. Write it as a function returning Routine
/// that co_awaits the waits below; start it on a RoutineRunner (or a component's StartRoutine), or
/// co_await it from another routine, which runs it to completion at once and then carries on.
///
/// A Routine owns its coroutine frame; it is lazy (nothing runs before it is started or awaited)
/// and move-only. Awaiting is only possible inside a routine that a runner drives.
class Routine {
public:
    struct promise_type {
        RoutineState* mState = nullptr;
        std::coroutine_handle<> mContinuation;
        std::exception_ptr mException;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { mException = std::current_exception(); }

        /// Frames come from a recycling pool: a routine per step would otherwise cost a heap
        /// allocation each time one starts.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : mHandle(std::exchange(other.mHandle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(mHandle); }
    bool Done() const { return !mHandle || mHandle.done(); }

    /// co_await another routine: it starts at once and the caller resumes when it has finished.
    /// An exception it throws comes out of the co_await.
    struct Awaiter {
        Handle mChild;
        bool await_ready() const noexcept { return !mChild || mChild.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const;
    };
    Awaiter operator co_await() & noexcept { return Awaiter{mHandle}; }
    Awaiter operator co_await() && noexcept { return Awaiter{mHandle}; }

private:
    friend class RoutineRunner;
    explicit Routine(Handle handle) : mHandle(handle) {}
    Handle Release() { return std::exchange(mHandle, {}); }

    Handle mHandle;
};

/// Resumes in the next frame, after the components' update.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Resumes at the end of this frame, after rendering (the next frame's end when already past it).
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Resumes once this many real seconds have passed; the time scale has no effect on it.
struct WaitSecondsRealtime {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Resumes once this many seconds of (scaled) game time have passed.
struct WaitSeconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// What WaitUntil tests: a tween's or routine's handle fits inside.
using WaitPredicate = InlineFunction<bool()>;

/// Resumes in the first frame in which the predicate holds, tested once per frame after the
/// components' update. A predicate that already holds does not suspend at all. Waiting for a tween
/// to complete is a WaitUntil too (see Tween::WaitForCompletion).
struct WaitUntil {
    WaitPredicate predicate;
    bool await_ready() const { return !predicate || predicate(); }
    /// Hands the predicate over to the runner (a wait is awaited once).
    void await_suspend(Routine::Handle h);
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

} // namespace engine
