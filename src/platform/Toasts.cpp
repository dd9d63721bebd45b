#include "platform/Toasts.h"

#include "engine/DebugLog.h"

namespace platform {

namespace {

// The history is for tests and the log; a long session keeps only the newest.
constexpr size_t MAX_HISTORY = 64;

} // namespace

Toasts& Toasts::Current() {
    static Toasts toasts;
    return toasts;
}

void Toasts::Show(const std::string& text) {
    // The same message again while it is still on show or waiting says nothing new.
    for (const std::string& waiting : mWaiting) {
        if (waiting == text) {
            return;
        }
    }
    // Every toast in this game tells of a failure: it reaches the quiet log too.
    engine::DebugLog::LogWarning("toast: " + text);
    mHistory.push_back(text);
    if (mHistory.size() > MAX_HISTORY) {
        mHistory.pop_front();
    }
    if (mWaiting.size() > MAX_WAITING) {
        // Keep the one on show; drop the oldest of those waiting behind it.
        mWaiting.erase(mWaiting.begin() + 1);
    }
    if (mWaiting.empty()) {
        mShownFor = 0;
    }
    mWaiting.push_back(text);
}

void Toasts::Update(float unscaledDeltaTime) {
    if (mWaiting.empty()) {
        return;
    }
    mShownFor += unscaledDeltaTime;
    if (mShownFor >= SHOW_SECONDS) {
        mWaiting.pop_front();
        mShownFor = 0;
    }
}

const std::string* Toasts::Showing() const {
    return mWaiting.empty() ? nullptr : &mWaiting.front();
}

void Toasts::Clear() {
    mWaiting.clear();
    mHistory.clear();
    mShownFor = 0;
}

} // namespace platform
