#include "engine/InlineFunction.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>

using namespace engine;

namespace {

using Counter = InlineFunction<int()>;

/// A callable that counts up from a start, padded to a chosen size, and tells how many of it
/// are alive: copies must be independent and every one destroyed exactly once.
template <std::size_t PAD> struct Counting {
    static inline int sAlive = 0;
    int next;
    std::array<char, PAD> pad{};
    explicit Counting(int start) : next(start) { ++sAlive; }
    Counting(const Counting& o) : next(o.next), pad(o.pad) { ++sAlive; }
    Counting(Counting&& o) noexcept : next(o.next), pad(o.pad) { ++sAlive; }
    ~Counting() { --sAlive; }
    int operator()() { return next++; }
};

using Small = Counting<8>;
using Large = Counting<200>;

template <class C> void CopiesAndMovesKeepTheirOwnState(bool expectInline) {
    ASSERT_EQ(C::sAlive, 0);
    {
        Counter a = C(10);
        EXPECT_EQ(a.IsInline(), expectInline);
        EXPECT_EQ(a(), 10);

        Counter copy = a; // carries on from where a is, then goes its own way
        EXPECT_EQ(copy(), 11);
        EXPECT_EQ(copy(), 12);
        EXPECT_EQ(a(), 11);
        EXPECT_EQ(C::sAlive, 2);

        Counter moved = std::move(a);
        EXPECT_FALSE(a); // NOLINT: moved-from is empty by contract
        EXPECT_EQ(moved(), 12);
        EXPECT_EQ(C::sAlive, 2);

        Counter assigned = Counter(C(100));
        assigned = copy; // the old callable goes, a copy of the other comes
        EXPECT_EQ(C::sAlive, 3);
        EXPECT_EQ(assigned(), 13);
        assigned = std::move(moved);
        EXPECT_EQ(C::sAlive, 2);
        EXPECT_EQ(assigned(), 13);

        auto& self = assigned;
        assigned = self;
        EXPECT_EQ(assigned(), 14);
        assigned = nullptr;
        EXPECT_FALSE(assigned);
        EXPECT_EQ(C::sAlive, 1);

        const Counter constant = C(5); // calls through a const holder still count
        EXPECT_EQ(constant(), 5);
        EXPECT_EQ(constant(), 6);
    }
    EXPECT_EQ(C::sAlive, 0);
}

} // namespace

TEST(InlineFunctionTest, SmallCallablesStayInsideAndLargeOnesGoToTheHeap) {
    CopiesAndMovesKeepTheirOwnState<Small>(true);
    CopiesAndMovesKeepTheirOwnState<Large>(false);
}

TEST(InlineFunctionTest, CapturedObjectsLiveAsLongAsTheHolder) {
    auto shared = std::make_shared<int>(7);
    std::string text(100, 'x'); // the string's own block is not the holder's concern
    {
        InlineFunction<int(int)> f = [shared, text](int add) {
            return *shared + add + static_cast<int>(text.size());
        };
        EXPECT_TRUE(f.IsInline());
        EXPECT_EQ(shared.use_count(), 2);
        InlineFunction<int(int)> g = f;
        EXPECT_EQ(shared.use_count(), 3);
        EXPECT_EQ(g(3), 110);
        f = [](int add) { return add; };
        EXPECT_EQ(shared.use_count(), 2);
        EXPECT_EQ(f(3), 3);
    }
    EXPECT_EQ(shared.use_count(), 1);
}

TEST(InlineFunctionTest, TakesWhatStdFunctionTakes) {
    int calls = 0;
    std::function<void(int&)> standard = [&calls](int& v) {
        ++calls;
        v *= 2;
    };
    InlineFunction<void(int&)> fromStandard = standard;
    int value = 4;
    fromStandard(value); // arguments by reference reach the callable
    EXPECT_EQ(value, 8);
    EXPECT_EQ(calls, 1);

    InlineFunction<void()> dropsResult = [] { return 5; };
    dropsResult();
    int (*twice)(int) = [](int v) { return v * 2; };
    InlineFunction<long(int)> widened = twice;
    EXPECT_EQ(widened(21), 42L);
    // A holder is copyable, so a callable that cannot be copied is refused at compile time.
    struct MoveOnly {
        std::unique_ptr<int> p;
        int operator()() const { return *p; }
    };
    static_assert(!std::is_constructible_v<InlineFunction<int()>, MoveOnly>);
}

TEST(InlineFunctionTest, EmptyHoldersSayFalseAndThrowWhenCalled) {
    std::function<void()> noStandard;
    void (*noPointer)() = nullptr;
    const InlineFunction<void()> empties[] = {
        InlineFunction<void()>{}, InlineFunction<void()>{nullptr},
        InlineFunction<void()>{noStandard}, InlineFunction<void()>{noPointer},
        InlineFunction<void()>{InlineFunction<void(), 16>{}}};
    for (const auto& empty : empties) {
        EXPECT_FALSE(empty);
        EXPECT_THROW(empty(), std::bad_function_call);
        InlineFunction<void()> copy = empty;
        EXPECT_FALSE(copy);
    }
}
