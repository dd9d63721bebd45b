#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature, std::size_t CAPACITY = 64> class InlineFunction;

namespace detail {
template <class T>
struct MayBeNull : std::bool_constant<std::is_pointer_v<T> || std::is_member_pointer_v<T>> {};
template <class S> struct MayBeNull<std::function<S>> : std::true_type {};
template <class S, std::size_t C> struct MayBeNull<InlineFunction<S, C>> : std::true_type {};
} // namespace detail

/// A callable holder like std::function that keeps callables of up to CAPACITY bytes inside
/// itself, so that making, copying and moving the usual small lambdas never touches the heap.
/// Bigger callables, and ones that could throw while moving (a lambda holding a const std::string
/// copies it when moved), live on the heap instead. Copies are independent; a moved-from holder
/// is empty. Calling an empty one throws std::bad_function_call.
template <class R, class... Args, std::size_t CAPACITY> class InlineFunction<R(Args...), CAPACITY> {
public:
    static constexpr std::size_t INLINE_CAPACITY = CAPACITY;

    InlineFunction() noexcept = default;
    InlineFunction(std::nullptr_t) noexcept {}

    template <class F, class D = std::decay_t<F>>
    requires(!std::is_same_v<D, InlineFunction> && std::is_copy_constructible_v<D> &&
             std::is_invocable_r_v<R, D&, Args...>) InlineFunction(F&& f) {
        // An empty std::function or a null function pointer makes an empty holder, as with
        // std::function, so that `if (callback)` still tells.
        if constexpr (detail::MayBeNull<D>::value) {
            if (!f)
                return;
        }
        if constexpr (FitsInline<D>()) {
            ::new (static_cast<void*>(mStorage)) D(std::forward<F>(f));
            mOps = &INLINE_OPS<D>;
        } else {
            ::new (static_cast<void*>(mStorage)) D*(new D(std::forward<F>(f)));
            mOps = &HEAP_OPS<D>;
        }
    }

    InlineFunction(const InlineFunction& other) {
        if (other.mOps) {
            other.mOps->copy(mStorage, other.mStorage);
            mOps = other.mOps;
        }
    }
    InlineFunction(InlineFunction&& other) noexcept {
        if (other.mOps) {
            other.mOps->move(mStorage, other.mStorage);
            mOps = std::exchange(other.mOps, nullptr);
        }
    }
    InlineFunction& operator=(const InlineFunction& other) {
        if (this != &other)
            *this = InlineFunction(other);
        return *this;
    }
    InlineFunction& operator=(InlineFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            if (other.mOps) {
                other.mOps->move(mStorage, other.mStorage);
                mOps = std::exchange(other.mOps, nullptr);
            }
        }
        return *this;
    }
    InlineFunction& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    template <class F>
    requires std::is_constructible_v<InlineFunction, F&&> InlineFunction& operator=(F&& f) {
        return *this = InlineFunction(std::forward<F>(f));
    }
    ~InlineFunction() { Reset(); }

    explicit operator bool() const noexcept { return mOps != nullptr; }
    /// True when the callable is held inside (tests and benchmarks check what stays off the heap).
    bool IsInline() const noexcept { return mOps && mOps->isInline; }

    R operator()(Args... args) const {
        if (!mOps)
            throw std::bad_function_call();
        return mOps->call(mStorage, std::forward<Args>(args)...);
    }

private:
    struct Ops {
        R (*call)(void* storage, Args&&... args);
        void (*copy)(void* to, const void* from);
        void (*move)(void* to, void* from) noexcept; // also ends the one moved from
        void (*destroy)(void* storage) noexcept;
        bool isInline;
    };

    template <class D> static constexpr bool FitsInline() {
        return sizeof(D) <= CAPACITY && alignof(D) <= alignof(std::max_align_t) &&
               std::is_nothrow_move_constructible_v<D>;
    }

    template <class D> static R Invoke(D& f, Args&&... args) {
        if constexpr (std::is_void_v<R>)
            std::invoke(f, std::forward<Args>(args)...);
        else
            return std::invoke(f, std::forward<Args>(args)...);
    }

    template <class D>
    static constexpr Ops INLINE_OPS{
        [](void* s, Args&&... args) -> R {
            return Invoke(*static_cast<D*>(s), std::forward<Args>(args)...);
        },
        [](void* to, const void* from) { ::new (to) D(*static_cast<const D*>(from)); },
        [](void* to, void* from) noexcept {
            ::new (to) D(std::move(*static_cast<D*>(from)));
            static_cast<D*>(from)->~D();
        },
        [](void* s) noexcept { static_cast<D*>(s)->~D(); },
        true,
    };

    template <class D>
    static constexpr Ops HEAP_OPS{
        [](void* s, Args&&... args) -> R {
            return Invoke(**static_cast<D**>(s), std::forward<Args>(args)...);
        },
        [](void* to, const void* from) { ::new (to) D*(new D(**static_cast<D* const*>(from))); },
        [](void* to, void* from) noexcept { ::new (to) D*(*static_cast<D**>(from)); },
        [](void* s) noexcept { delete *static_cast<D**>(s); },
        false,
    };

    void Reset() noexcept {
        if (const Ops* ops = std::exchange(mOps, nullptr))
            ops->destroy(mStorage);
    }

    static_assert(CAPACITY >= sizeof(void*), "room for at least the heap pointer");
    // Mutable as in std::function: a const holder still calls a callable that changes itself.
    alignas(std::max_align_t) mutable unsigned char mStorage[CAPACITY];
    const Ops* mOps = nullptr;
};

} // namespace engine
