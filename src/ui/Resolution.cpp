/*
 * Converts a width and height pair to text and back. The text constructor makes one forward scan
 * with the Skip helpers, which take an index and return the index where their run ends, so an
 * unmoved index means nothing was skipped. The fields are set after both numbers have been read,
 * so a failed parse leaves them at 0 and the object invalid.
 */
#include "ui/Resolution.h"

#include <charconv>
#include <cstddef>

namespace OrbitUI {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::size_t SkipDigits(std::string_view s, std::size_t at) {
    while (at < s.size() && IsDigit(s[at])) {
        ++at;
    }
    return at;
}

std::size_t SkipBlanks(std::string_view s, std::size_t at) {
    while (at < s.size() && IsBlank(s[at])) {
        ++at;
    }
    return at;
}

bool ReadInt(std::string_view digits, int& out) {
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
    return ec == std::errc() && end == digits.data() + digits.size();
}

} // namespace

Resolution::Resolution(int width, int height)
    : mWidth(width), mHeight(height), mWasBuiltSuccessfully(true) {}

Resolution::Resolution(std::string_view text) {
    // The first run of digits followed by blanks, "x", blanks and digits (the pattern in
    // mRegexPatternString, matched by hand).
    for (std::size_t start = 0; start < text.size(); ++start) {
        if (!IsDigit(text[start]) || (start > 0 && IsDigit(text[start - 1]))) {
            continue;
        }
        const std::size_t widthEnd = SkipDigits(text, start);
        const std::size_t x = SkipBlanks(text, widthEnd);
        // In "1080 x 1920" the width ends at 4 and the "x" is found at 5. In "1080x1920" both
        // indexes are 4, so the missing blank rejects the text.
        if (x == widthEnd || x >= text.size() || text[x] != 'x') {
            continue;
        }
        const std::size_t heightStart = SkipBlanks(text, x + 1);
        const std::size_t heightEnd = SkipDigits(text, heightStart);
        if (heightStart == x + 1 || heightEnd == heightStart) {
            continue;
        }
        int width = 0, height = 0;
        // Digits too many for an int are not a resolution.
        if (ReadInt(text.substr(start, widthEnd - start), width) &&
            ReadInt(text.substr(heightStart, heightEnd - heightStart), height)) {
            mWidth = width;
            mHeight = height;
            mWasBuiltSuccessfully = true;
        }
        // The first match ends the search even when one of its numbers overflowed; a later pair is
        // not tried.
        return;
    }
}

std::string Resolution::ToString() const {
    return std::to_string(mWidth) + " x " + std::to_string(mHeight);
}

} // namespace OrbitUI
