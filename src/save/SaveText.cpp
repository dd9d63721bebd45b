/*
 * Turns numbers into save text and back, and checks keys and values for separators. The three
 * parsers share ParseWhole, which trims blanks, drops a plus sign and accepts a number only when
 * it uses up the rest of the text. Parsing and float output use from_chars and to_chars, which
 * ignore the locale, so a decimal comma never gets into the text.
 */
#include "save/SaveText.h"

#include <charconv>
#include <system_error>

namespace SaveText {
namespace {

std::string_view TrimBlanks(std::string_view text) {
    constexpr std::string_view BLANKS = " \t\n\v\f\r";
    const size_t first = text.find_first_not_of(BLANKS);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(BLANKS) - first + 1);
}

/// from_chars takes no "+", which the platform's parsing does.
std::string_view DropPlus(std::string_view text) {
    // "+5" becomes "5", but "+-5" is left whole for from_chars to reject; stripped, it would pass
    // as -5.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+')
        return text.substr(1);
    return text;
}

template <class T> std::optional<T> ParseWhole(std::string_view text) {
    text = DropPlus(TrimBlanks(text));
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // "12x" stops before the end, and 3000000000 is out of range for int32_t; both give nothing.
    if (ec != std::errc() || ptr != end || text.empty())
        return std::nullopt;
    return value;
}

} // namespace

std::string ToText(int32_t value) {
    return std::to_string(value);
}

std::string ToText(uint32_t value) {
    return std::to_string(value);
}

std::string ToText(float value) {
    char buffer[32];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc())
        return "nan";
    return std::string(buffer, ptr);
}

std::optional<int32_t> ParseInt(std::string_view text) {
    return ParseWhole<int32_t>(text);
}

std::optional<uint32_t> ParseUint(std::string_view text) {
    return ParseWhole<uint32_t>(text);
}

std::optional<float> ParseFloat(std::string_view text) {
    return ParseWhole<float>(text);
}

bool IsValidKey(std::string_view key) {
    // A key may hold "_", because the reader looks for that separator only after the ":".
    return key.find_first_of(std::string_view{";:"}) == std::string_view::npos;
}

bool IsValidValue(std::string_view value) {
    return value.find_first_of(std::string_view{";:_"}) == std::string_view::npos;
}

} // namespace SaveText
