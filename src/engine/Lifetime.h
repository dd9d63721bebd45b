#pragma once

#include <memory>

namespace engine {

class LifetimeWatch;

/// Owned by anything that can be destroyed while others still refer to it (scene objects,
/// components). Whoever outlives a frame keeps a LifetimeWatch instead of trusting a raw pointer.
class Lifetime {
public:
    Lifetime() : mToken(std::make_shared<char>(0)) {}
    Lifetime(const Lifetime&) : Lifetime() {}
    Lifetime& operator=(const Lifetime&) { return *this; }

    LifetimeWatch Watch() const;
    /// Ends the lifetime early (an object destroyed but not yet freed).
    void End() { mToken.reset(); }
    bool Alive() const { return mToken != nullptr; }

private:
    std::shared_ptr<char> mToken;
};

/// A weak view of a Lifetime: Alive() turns false, for good, once the owner is destroyed.
class LifetimeWatch {
public:
    LifetimeWatch() = default;
    bool Alive() const { return !mToken.expired(); }
    /// True when it was made from a lifetime (as opposed to an empty watch, which never dies).
    bool Watching() const { return mWatching; }

private:
    friend class Lifetime;
    explicit LifetimeWatch(const std::shared_ptr<char>& token) : mToken(token), mWatching(true) {}
    std::weak_ptr<char> mToken;
    bool mWatching = false;
};

inline LifetimeWatch Lifetime::Watch() const { return LifetimeWatch(mToken); }

} // namespace engine
