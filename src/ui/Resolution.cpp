#include "ui/Resolution.h"

#include <charconv>
#include <regex>

namespace OrbitUI {

namespace {

/// The named-group pattern of the text form, with the groups numbered instead (1 width, 2
/// height), which is what std::regex understands. Compiled once.
const std::regex& TextPattern() {
    static const std::regex pattern(R"(([\d]+)\s+x\s+([\d]+).*)");
    return pattern;
}

bool ReadInt(const std::string& digits, int& out) {
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
    return ec == std::errc() && end == digits.data() + digits.size();
}

} // namespace

Resolution::Resolution(int width, int height)
    : mWidth(width), mHeight(height), mWasBuiltSuccessfully(true) {}

Resolution::Resolution(std::string_view text) {
    std::match_results<std::string_view::const_iterator> match;
    if (!std::regex_search(text.begin(), text.end(), match, TextPattern())) {
        return;
    }
    int width = 0, height = 0;
    // Digits too many for an int are not a resolution.
    if (ReadInt(match[1].str(), width) && ReadInt(match[2].str(), height)) {
        mWidth = width;
        mHeight = height;
        mWasBuiltSuccessfully = true;
    }
}

std::string Resolution::ToString() const {
    return std::to_string(mWidth) + " x " + std::to_string(mHeight);
}

} // namespace OrbitUI
