#pragma once

#include <charconv>
#include <string>

namespace OrbitUI {

/// The shortest text that reads back as the same float ("56.5", "-1", "7.2"), as the layout
/// files and the log lines write numbers.
inline std::string NumberText(float value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

} // namespace OrbitUI
