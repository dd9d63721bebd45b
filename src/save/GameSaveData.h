#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "save/KeyValueType.h"
#include "save/SaveText.h"

/// The portable store: typed entries in the order they were first added, turned into one text
/// (the cloud save) and back. Entries are written key ":" type "_" value ";".
class GameSaveData {
public:
    /// Stores `value` under `key` as the type T (int32_t, float, uint32_t or std::string).
    /// False, with a log line, when the key or value holds a separator and would break the text.
    template <class T> bool Add(const std::string& key, const T& value) {
        std::string text = SaveText::ToText(value);
        constexpr std::string_view type = SaveText::TypeName<T>::value;
        if (Update(key, type, text)) {
            return true;
        }
        return AddToDeserializedData(KeyValueType(key, std::move(text), std::string(type)));
    }

    /// Replaces the entry of the same key in place, or appends it. An entry that could not be read
    /// back from the text (a key with ":" or ";", a type or value with "_", ":" or ";") is refused
    /// and logged, so one bad value never corrupts the entries around it; an entry the key held
    /// before is dropped with it.
    bool AddToDeserializedData(KeyValueType data);

    std::string Serialize() const { return SerializeReadable(); }
    /// Reads the text over what the table holds; malformed pieces are skipped.
    void Deserialize(std::string_view data) { DeserializeReadable(data); }
    std::string SerializeReadable() const;
    void DeserializeReadable(std::string_view data);

    /// True and the value when an entry of that key and type exists and its value reads as one;
    /// otherwise false and 0 (or the empty string).
    bool GetInt(std::string_view key, int32_t& value) const;
    bool GetFloat(std::string_view key, float& value) const;
    bool GetUint(std::string_view key, uint32_t& value) const;
    bool GetString(std::string_view key, std::string& value) const;

    static bool IsInt(std::string_view type) { return type == SaveText::INT_TYPE; }
    static bool IsFloat(std::string_view type) { return type == SaveText::FLOAT_TYPE; }
    static bool IsUint(std::string_view type) { return type == SaveText::UINT_TYPE; }
    static bool IsString(std::string_view type) { return type == SaveText::STRING_TYPE; }

    /// The entry under `key`, or null.
    const KeyValueType* Find(std::string_view key) const;
    const std::vector<KeyValueType>& Entries() const { return mOutputData; }
    void Erase(std::string_view key);
    void Clear();

private:
    /// Rewrites the value of an entry of that key and type in place, in the storage it already
    /// has (a score saved every removal keeps off the heap); false when there is no such entry or
    /// the value would break the text, which the full path then handles.
    bool Update(std::string_view key, std::string_view type, std::string_view value);

    /// Entries in insertion order, and where each key sits in it.
    std::vector<KeyValueType> mOutputData;
    std::map<std::string, size_t, std::less<>> mIndex;
};
