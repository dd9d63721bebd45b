/*
 * Routes review requests to an installed prompt or, without one, to a built-in dialog that holds
 * at most one waiting callback. That callback doubles as the showing state: RequestReview sets it,
 * and Answer takes it out and posts it to run between frames, never from inside the call.
 */
#include "platform/StoreReview.h"

#include "engine/DebugLog.h"
#include "engine/app/BetweenFrames.h"

#include <string>
#include <utility>

namespace platform {

namespace {

StoreReview* sInstalled = nullptr;

void Deliver(StoreReview::Callback callback, ReviewAnswer answer) {
    if (!callback) {
        return;
    }
    engine::BetweenFrames::Post([callback = std::move(callback), answer] { callback(answer); });
}

} // namespace

StoreReview& StoreReview::Current() {
    return sInstalled ? *sInstalled : DialogStoreReview::Dialog();
}

void StoreReview::Use(StoreReview* review) {
    sInstalled = review;
}

DialogStoreReview& DialogStoreReview::Dialog() {
    static DialogStoreReview dialog;
    return dialog;
}

void DialogStoreReview::RequestReview(Callback callback) {
    ++requests;
    engine::DebugLog::Log("store review: prompt shown");
    if (mPending) {
        Deliver(std::exchange(mPending, nullptr), ReviewAnswer::POSTPONE);
    }
    // An empty callback still shows the dialog; its answer then goes nowhere.
    mPending = callback ? std::move(callback) : [](ReviewAnswer) {};
}

void DialogStoreReview::Answer(ReviewAnswer answer) {
    if (!mPending) {
        return;
    }
    engine::DebugLog::Log("store review: answered " + std::to_string(static_cast<int>(answer)));
    // The exchange empties mPending at once, so the dialog counts as closed before the callback
    // runs, and that callback may request a new review.
    Deliver(std::exchange(mPending, nullptr), answer);
}

} // namespace platform
