/*
 * Checks and reads a flat text of typed `key:value` entries in place, building no table.
 * IsWholeCloudText cuts the text at each ';' and passes the piece before it to IsWholeEntry,
 * stopping at the first bad one. CloudInt searches the raw text by itself and doesn't check the
 * entries around its match.
 */
#include "play/CloudTextShape.h"

#include <array>
#include <charconv>
#include <string>

namespace play {

namespace {

constexpr std::array<std::string_view, 4> TYPES = {"Int32", "Single", "UInt32", "String"};
constexpr std::string_view TYPE_PREFIX = "System.";

/// One entry without its ';': `key:System.Type_value`.
bool IsWholeEntry(std::string_view entry) {
    const std::size_t colon = entry.find(':');
    if (colon == 0 || colon == std::string_view::npos) {
        return false;
    }
    std::string_view rest = entry.substr(colon + 1);
    if (!rest.starts_with(TYPE_PREFIX)) {
        return false;
    }
    rest.remove_prefix(TYPE_PREFIX.size());
    const std::size_t underscore = rest.find('_');
    if (underscore == std::string_view::npos) {
        return false;
    }
    bool known = false;
    for (std::string_view type : TYPES) {
        known = known || rest.substr(0, underscore) == type;
    }
    const std::string_view value = rest.substr(underscore + 1);
    // An empty value passes. Refusing '_' and ':' catches a lost ';': in
    // `a:System.Int32_1b:System.Int32_2` the value would run on into the next entry.
    return known && value.find_first_of("_:") == std::string_view::npos;
}

} // namespace

bool IsWholeCloudText(std::string_view text, bool allowEmpty) {
    if (text.empty()) {
        return allowEmpty;
    }
    while (!text.empty()) {
        const std::size_t end = text.find(';');
        // Each entry needs its own ';', the last one included, so `a:System.Int32_1` counts as cut
        // off.
        if (end == std::string_view::npos || !IsWholeEntry(text.substr(0, end))) {
            return false;
        }
        text.remove_prefix(end + 1);
    }
    return true;
}

std::optional<int> CloudInt(std::string_view text, std::string_view key) {
    const std::string entry = std::string(key) + ":System.Int32_";
    for (std::size_t at = text.find(entry); at != std::string_view::npos;
         at = text.find(entry, at + 1)) {
        if (at != 0 && text[at - 1] != ';') {
            continue; // the end of a longer key
        }
        const std::string_view value = text.substr(at + entry.size());
        int number = 0;
        const auto [next, error] =
            std::from_chars(value.data(), value.data() + value.size(), number);
        // The digits must run right up to a ';'. A value such as `12x`, or one too large for int,
        // is passed over and the search goes on.
        if (error == std::errc() && next != value.data() && next < value.data() + value.size() &&
            *next == ';') {
            return number;
        }
    }
    return std::nullopt;
}

} // namespace play
