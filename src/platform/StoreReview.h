#pragma once

#include <functional>

namespace platform {

/// What the player answered the store-review prompt.
enum class ReviewAnswer { REFUSE = 0, POSTPONE = 1, FEEDBACK = 2, RATE = 3, MAX_REVIEW_ANSWER = 4 };

/// The store-review prompt: asked to show, it answers exactly once, on the main thread between
/// frames, with the player's choice.
class StoreReview {
public:
    using Callback = std::function<void(ReviewAnswer)>;
    virtual ~StoreReview() = default;

    virtual void RequestReview(Callback callback) = 0;

    /// The prompt the game talks to: the in-game dialog unless another one was installed.
    static StoreReview& Current();
    /// Installs `review` (not owned); nullptr goes back to the in-game dialog.
    static void Use(StoreReview* review);
};

/// The prompt as an in-game dialog. The scene's view shows it while IsShowing() and its four
/// buttons call Answer. A request made while the dialog is already up replaces the first, which
/// is answered "postpone", so every request gets its one answer.
class DialogStoreReview : public StoreReview {
public:
    void RequestReview(Callback callback) override;
    bool IsShowing() const { return static_cast<bool>(mPending); }
    /// The player's choice; the request's callback follows between frames. Ignored when no
    /// request is waiting (a second press on the way out).
    void Answer(ReviewAnswer answer);
    /// Drops a waiting request unanswered (its scene is gone).
    void Reset() { mPending = nullptr; }
    /// Requests made since start, for the log and tests.
    int requests = 0;

    /// The game's one dialog.
    static DialogStoreReview& Dialog();

private:
    Callback mPending;
};

} // namespace platform
