#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

/// A list of listeners a control calls: a button's click, a toggle's value change.
/// Listeners may add or remove listeners, or destroy the control, while it is being invoked:
/// the call works on a snapshot and skips listeners removed meanwhile.
template <typename... Args> class UIEvent {
public:
    using Listener = std::function<void(Args...)>;
    /// Identifies one added listener for RemoveListener.
    using ListenerId = int;

    UIEvent() = default;
    UIEvent(const UIEvent&) = delete;
    UIEvent& operator=(const UIEvent&) = delete;

    ListenerId AddListener(Listener listener) {
        const ListenerId id = ++mNextId;
        mListeners->push_back({id, std::make_shared<Listener>(std::move(listener))});
        return id;
    }
    void RemoveListener(ListenerId id) {
        auto& list = *mListeners;
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->id == id) {
                *it->fn = nullptr;
                list.erase(it);
                return;
            }
        }
    }
    void RemoveAllListeners() {
        for (auto& entry : *mListeners) {
            *entry.fn = nullptr;
        }
        mListeners->clear();
    }
    int ListenerCount() const { return static_cast<int>(mListeners->size()); }

    void Invoke(Args... args) const {
        // Keep the list alive even if a listener destroys the owner of this event.
        auto keep = mListeners;
        const std::vector<Entry> snapshot = *keep;
        for (const Entry& entry : snapshot) {
            if (*entry.fn) {
                (*entry.fn)(args...);
            }
        }
    }

private:
    struct Entry {
        ListenerId id;
        std::shared_ptr<Listener> fn;
    };
    std::shared_ptr<std::vector<Entry>> mListeners = std::make_shared<std::vector<Entry>>();
    ListenerId mNextId = 0;
};

} // namespace engine
