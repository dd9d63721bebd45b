#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace engine {

/// The pieces of `text` between separators, empty pieces included ("a,,b" gives three). The views
/// point into `text`.
inline std::vector<std::string_view> SplitText(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

} // namespace engine
