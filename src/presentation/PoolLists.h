#pragma once

#include "core/Logger.h"
#include "engine/Lifetime.h"

#include <algorithm>
#include <string>
#include <vector>

/// What every pool of this game keeps: its spare items and the ones handed out, each with a
/// watch because an item may be destroyed behind the pool's back, and a count of the items it
/// had to make on demand because none was spare. Items are handed out from the front of the
/// spare list and come back to its end.
template <class T> class PoolLists {
public:
    struct Entry {
        T* item = nullptr;
        engine::LifetimeWatch watch;
        bool Alive() const { return item && watch.Alive(); }
    };

    void AddSpare(T* item, engine::LifetimeWatch watch) {
        mUnused.push_back({item, std::move(watch)});
    }

    /// The first spare item, now handed out. When none is spare, `grow` is asked for one more
    /// (it adds it with AddSpare), and the growth is counted and logged for `name`. nullptr
    /// when even that gave none. `gone` tells the entries to forget first.
    template <class Grow, class Gone>
    T* Take(Grow grow, Gone gone, Logger& log, const std::string& name) {
        std::erase_if(mUnused, gone);
        if (mUnused.empty()) {
            ++mNumUnexpectedParticleSystemsAdded;
            grow();
            std::erase_if(mInUse, gone);
            log.Log("Num unexpected particle systems added for type: " + name +
                    " total for this type: " + std::to_string(mInUse.size()));
        }
        if (mUnused.empty()) {
            return nullptr;
        }
        Entry entry = mUnused.front();
        mUnused.erase(mUnused.begin());
        mInUse.push_back(entry);
        return entry.item;
    }

    /// Puts the first handed-out entry that `match` accepts back among the spare ones; nullptr
    /// when no handed-out entry matches.
    template <class Match> T* GiveBack(Match match) {
        auto it = std::find_if(mInUse.begin(), mInUse.end(), match);
        if (it == mInUse.end()) {
            return nullptr;
        }
        Entry entry = *it;
        mInUse.erase(it);
        mUnused.push_back(entry);
        return entry.item;
    }

    template <class Gone> void ForgetHandedOut(Gone gone) { std::erase_if(mInUse, gone); }

    const std::vector<Entry>& Unused() const { return mUnused; }
    const std::vector<Entry>& InUse() const { return mInUse; }
    void ClearUnused() { mUnused.clear(); }
    int NumUnexpectedAdded() const { return mNumUnexpectedParticleSystemsAdded; }

private:
    std::vector<Entry> mInUse;
    std::vector<Entry> mUnused;
    int mNumUnexpectedParticleSystemsAdded = 0;
};
