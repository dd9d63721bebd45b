#pragma once

#include <memory>
#include <utility>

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
    /// A watch made from a lifetime keeps its owner even once expired, which an empty one lacks.
    bool Watching() const {
        const std::weak_ptr<char> none;
        return mToken.owner_before(none) || none.owner_before(mToken);
    }

private:
    friend class Lifetime;
    explicit LifetimeWatch(std::weak_ptr<char> token) : mToken(std::move(token)) {}
    // Two words, so that callbacks holding a watch or two stay small enough to keep inline.
    std::weak_ptr<char> mToken;
};

inline LifetimeWatch Lifetime::Watch() const {
    if (mToken) {
        return LifetimeWatch(mToken);
    }
    // A lifetime already over hands out watches that are dead from the start.
    static const std::weak_ptr<char> sEnded = std::make_shared<char>(0);
    return LifetimeWatch(sEnded);
}

} // namespace engine
