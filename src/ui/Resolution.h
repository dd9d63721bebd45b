#pragma once

#include <string>
#include <string_view>

namespace OrbitUI {

/// A width x height pair: the layout's reference resolution. Its text form is "1080 x 1920".
class Resolution {
public:
    Resolution() = default;
    Resolution(int width, int height);
    /// Finds the text form in `text` (anything around it is ignored); IsValid() tells whether it
    /// could.
    explicit Resolution(std::string_view text);

    std::string ToString() const;
    bool IsValid() const { return mWasBuiltSuccessfully; }

    int mWidth = 0;
    int mHeight = 0;
    bool mWasBuiltSuccessfully = false;
    /// The text form as a pattern with named groups.
    std::string mRegexPatternString = R"((?<width>[\d]+)\s+x\s+(?<height>[\d]+).*)";
};

} // namespace OrbitUI
