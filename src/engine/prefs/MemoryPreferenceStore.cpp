/*
 * Keeps integers and strings in one map of variants, so that setting either kind replaces whatever
 * the key held, and answers each write through Kept, which is false for a MEMORY_ONLY store
 * although the value reads back.
 */
#include "engine/prefs/MemoryPreferenceStore.h"

namespace engine {

int MemoryPreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = mEntries.find(key);
    if (it == mEntries.end())
        return defaultValue;
    const int* value = std::get_if<int>(&it->second);
    // An entry of the other kind reads like a missing key: after SetString("a", "5"), GetInt("a",
    // 7) gives 7.
    return value ? *value : defaultValue;
}

std::string MemoryPreferenceStore::GetString(std::string_view key,
                                             std::string_view defaultValue) const {
    auto it = mEntries.find(key);
    if (it == mEntries.end())
        return std::string(defaultValue);
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string(defaultValue);
}

bool MemoryPreferenceStore::SetInt(std::string_view key, int value) {
    mEntries.insert_or_assign(std::string(key), value);
    return Kept();
}

bool MemoryPreferenceStore::SetString(std::string_view key, std::string_view value) {
    mEntries.insert_or_assign(std::string(key), std::string(value));
    return Kept();
}

bool MemoryPreferenceStore::HasKey(std::string_view key) const {
    return mEntries.find(key) != mEntries.end();
}

bool MemoryPreferenceStore::DeleteKey(std::string_view key) {
    auto it = mEntries.find(key);
    if (it != mEntries.end())
        mEntries.erase(it);
    // A missing key is no failure: the answer depends on the status alone.
    return Kept();
}

bool MemoryPreferenceStore::DeleteAll() {
    mEntries.clear();
    return Kept();
}

} // namespace engine
