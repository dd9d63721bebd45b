#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// The value kinds of the portable save text and their text forms. The type names are those
/// written into every cloud save, so they never change.
namespace SaveText {

inline constexpr std::string_view INT_TYPE = "System.Int32";
inline constexpr std::string_view FLOAT_TYPE = "System.Single";
inline constexpr std::string_view UINT_TYPE = "System.UInt32";
inline constexpr std::string_view STRING_TYPE = "System.String";

/// Separators of the text: between entries, between key and type, between type and value.
inline constexpr char ENTRY_END = ';';
inline constexpr char KEY_END = ':';
inline constexpr char TYPE_END = '_';

/// The type name written for a value of type T; only the four kinds above exist.
template <class T> struct TypeName;
template <> struct TypeName<int32_t> { static constexpr std::string_view value = INT_TYPE; };
template <> struct TypeName<float> { static constexpr std::string_view value = FLOAT_TYPE; };
template <> struct TypeName<uint32_t> { static constexpr std::string_view value = UINT_TYPE; };
template <> struct TypeName<std::string> { static constexpr std::string_view value = STRING_TYPE; };

inline const std::string& ToText(const std::string& value) {
    return value;
}
std::string ToText(int32_t value);
std::string ToText(uint32_t value);
/// The shortest text that reads back as the same float ("1", "0.5", "1e-05", "inf", "nan").
std::string ToText(float value);

/// Numbers as the default parsing of the platform reads them: surrounding blanks and a leading
/// sign are allowed; anything else, or a number out of range, gives nothing.
std::optional<int32_t> ParseInt(std::string_view text);
std::optional<uint32_t> ParseUint(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);

/// True when the text holds none of the characters a key may not contain (":" and ";").
bool IsValidKey(std::string_view key);
/// True when the text holds none of "_", ":" and ";", which a type name or a value may not.
bool IsValidValue(std::string_view value);

} // namespace SaveText
