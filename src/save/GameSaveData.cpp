/*
 * Keeps typed entries in a vector, with a map from each key to its position there, and turns the
 * table into save text and back. Entries read from text, and additions that Update cannot make in
 * place, go through AddToDeserializedData, which keeps vector and map in step. The map holds
 * positions because a growing vector moves its elements; for the same reason a pointer from Find
 * is good only until the table next changes. The typed getters look an entry up with Find, compare
 * its type name and then parse its text.
 */
#include "save/GameSaveData.h"

#include "engine/DebugLog.h"

bool GameSaveData::AddToDeserializedData(KeyValueType data) {
    // The checks look only for separators, so an empty key, type or value passes, and so does a
    // type name the getters do not know.
    if (!SaveText::IsValidKey(data.key) || !SaveText::IsValidValue(data.type) ||
        !SaveText::IsValidValue(data.value)) {
        engine::DebugLog::LogWarning("savegame-: left out of the cloud save (separator): " +
                                     data.as_string);
        // An older value left under the key would be read in place of the one just written.
        Erase(data.key);
        return false;
    }
    // A replaced entry keeps its position, so the text keeps its order, and it may change type on
    // the way.
    if (auto it = mIndex.find(data.key); it != mIndex.end()) {
        mOutputData[it->second] = std::move(data);
    } else {
        // The size before push_back is the position the entry is about to get. The key has to be
        // copied into the map before data is moved away.
        mIndex.emplace(data.key, mOutputData.size());
        mOutputData.push_back(std::move(data));
    }
    return true;
}

bool GameSaveData::Update(std::string_view key, std::string_view type, std::string_view value) {
    auto it = mIndex.find(key);
    if (it == mIndex.end() || !SaveText::IsValidValue(value)) {
        return false;
    }
    KeyValueType& entry = mOutputData[it->second];
    // A different type is left to Add's full path, which replaces the whole entry.
    if (entry.type != type) {
        return false;
    }
    entry.value.assign(value);
    // Cuts the text back to key, type and two separators before the new value goes on. For
    // "score:System.Int32_90" that keeps 5 + 12 + 2 = 19 characters, and appending "120" gives
    // "score:System.Int32_120".
    entry.as_string.resize(entry.key.size() + entry.type.size() + 2);
    entry.as_string.append(value);
    return true;
}

std::string GameSaveData::SerializeReadable() const {
    // One extra character per entry covers its ";", so the text is built in a single allocation.
    // An empty table gives an empty text.
    size_t length = 0;
    for (const KeyValueType& entry : mOutputData)
        length += entry.as_string.size() + 1;
    std::string text;
    text.reserve(length);
    for (const KeyValueType& entry : mOutputData)
        text.append(entry.as_string).append(1, SaveText::ENTRY_END);
    return text;
}

// Keys missing from the text keep their present entries; when the text repeats a key, its last
// valid entry wins.
void GameSaveData::DeserializeReadable(std::string_view data) {
    size_t start = 0;
    // After a closing ";" one more pass sees an empty piece, which has no ":" and is skipped;
    // start then passes the size and the loop ends.
    while (start <= data.size()) {
        size_t end = data.find(SaveText::ENTRY_END, start);
        if (end == std::string_view::npos)
            end = data.size();
        const std::string_view piece = data.substr(start, end - start);
        start = end + 1;

        // Exactly one ":" and, after it, exactly one "_"; anything else is not an entry.
        const size_t colon = piece.find(SaveText::KEY_END);
        if (colon == std::string_view::npos ||
            piece.find(SaveText::KEY_END, colon + 1) != std::string_view::npos)
            continue;
        const std::string_view typed = piece.substr(colon + 1);
        const size_t underscore = typed.find(SaveText::TYPE_END);
        if (underscore == std::string_view::npos ||
            typed.find(SaveText::TYPE_END, underscore + 1) != std::string_view::npos)
            continue;
        // The text runs key, type, value, but the constructor takes the value second:
        // "level:System.Int32_7" becomes key "level", value "7", type "System.Int32".
        AddToDeserializedData(KeyValueType(std::string(piece.substr(0, colon)),
                                           std::string(typed.substr(underscore + 1)),
                                           std::string(typed.substr(0, underscore))));
    }
}

const KeyValueType* GameSaveData::Find(std::string_view key) const {
    auto it = mIndex.find(key);
    return it == mIndex.end() ? nullptr : &mOutputData[it->second];
}

void GameSaveData::Erase(std::string_view key) {
    auto it = mIndex.find(key);
    if (it == mIndex.end())
        return;
    const size_t position = it->second;
    mIndex.erase(it);
    mOutputData.erase(mOutputData.begin() + static_cast<std::ptrdiff_t>(position));
    // Entries behind the gap have moved down by one: with position 1 of 0, 1, 2 erased, index 2
    // becomes 1 and index 0 stays.
    for (auto& [entryKey, index] : mIndex) {
        if (index > position)
            --index;
    }
}

void GameSaveData::Clear() {
    mOutputData.clear();
    mIndex.clear();
}

namespace {

/// A typed value that does not read as its type can only come from outside (the game writes only
/// what it produced itself), so it counts as absent.
template <class T, class Parse>
bool GetTyped(const KeyValueType* entry, bool typeMatches, T& value, Parse parse) {
    value = T{};
    if (entry == nullptr || !typeMatches)
        return false;
    auto parsed = parse(entry->value);
    if (!parsed) {
        engine::DebugLog::LogWarning("savegame-: unreadable value ignored: " + entry->as_string);
        return false;
    }
    value = *parsed;
    return true;
}

} // namespace

bool GameSaveData::GetInt(std::string_view key, int32_t& value) const {
    const KeyValueType* entry = Find(key);
    return GetTyped(entry, entry && IsInt(entry->type), value, SaveText::ParseInt);
}

bool GameSaveData::GetFloat(std::string_view key, float& value) const {
    const KeyValueType* entry = Find(key);
    return GetTyped(entry, entry && IsFloat(entry->type), value, SaveText::ParseFloat);
}

bool GameSaveData::GetUint(std::string_view key, uint32_t& value) const {
    const KeyValueType* entry = Find(key);
    return GetTyped(entry, entry && IsUint(entry->type), value, SaveText::ParseUint);
}

// The result tells a stored empty string (true) from a missing one (false), since both leave value
// empty.
bool GameSaveData::GetString(std::string_view key, std::string& value) const {
    value.clear();
    const KeyValueType* entry = Find(key);
    if (entry == nullptr || !IsString(entry->type))
        return false;
    value = entry->value;
    return true;
}
