/*
 * Builds the entry text once, at its exact length; separators inside the parts are not checked
 * here but by the portable store.
 */
#include "save/KeyValueType.h"

#include "save/SaveText.h"

KeyValueType::KeyValueType(std::string key_str, std::string value_str, std::string type_str)
    : key(std::move(key_str)), value(std::move(value_str)), type(std::move(type_str)) {
    as_string.reserve(key.size() + type.size() + value.size() + 2);
    as_string.append(key).append(1, SaveText::KEY_END).append(type);
    as_string.append(1, SaveText::TYPE_END).append(value);
}
