#pragma once

#include "engine/prefs/PreferenceStore.h"

#include <map>
#include <string>
#include <variant>

namespace engine {

/// A preference store that lives only as long as the process: for tests, and the fallback when
/// no file can be opened.
class MemoryPreferenceStore : public PreferenceStore {
public:
    explicit MemoryPreferenceStore(PreferenceStatus status = PreferenceStatus::OK)
        : mStatus(status) {}

    int GetInt(std::string_view key, int defaultValue = 0) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    bool SetInt(std::string_view key, int value) override;
    bool SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    bool DeleteKey(std::string_view key) override;
    bool DeleteAll() override;
    bool IntegrityCheck() override { return true; }
    PreferenceStatus Status() const override { return mStatus; }

private:
    /// A store that stands in for a file that could not be had stores nothing for good.
    bool Kept() const { return mStatus != PreferenceStatus::MEMORY_ONLY; }

    std::map<std::string, std::variant<int, std::string>, std::less<>> mEntries;
    PreferenceStatus mStatus;
};

} // namespace engine
