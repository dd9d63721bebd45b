#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "save/SaveText.h"

namespace engine {
class PreferenceStore;
}

/// The local store: one preference entry per key, with this run's writes cached in front of it.
/// The cache is never filled from the preference store; reads that miss it go to the store.
class GameSave {
public:
    /// What a missing integer reads as; callers take it as "nothing saved".
    static constexpr int MISSING_INT = -9999;

    /// The developer switch that lets values reach the preference store (on by default).
    static bool sSaveGameState;

    explicit GameSave(std::shared_ptr<engine::PreferenceStore> store);

    void SaveString(const std::string& key, const std::string& data);
    void SaveInt(const std::string& key, int data);
    /// This run's value, else the stored string, else "".
    std::string GetString(const std::string& key) const;
    /// This run's value, else the stored integer, else MISSING_INT.
    int GetInt(const std::string& key) const;

    /// Strings go in as strings, everything else as integers.
    template <class T> void Add(const std::string& key, const T& data) {
        if constexpr (std::is_same_v<T, std::string>) {
            SaveString(key, data);
        } else {
            static_assert(std::is_same_v<T, int>, "only strings and integers are saved locally");
            SaveInt(key, data);
        }
    }

    std::map<std::string, std::string, std::less<>> savedStrings;
    std::map<std::string, int, std::less<>> savedInts;

private:
    std::shared_ptr<engine::PreferenceStore> mStore;
};
