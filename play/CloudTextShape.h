#pragma once

#include <optional>
#include <string_view>

namespace play {

/// Whether the text is nothing but whole cloud entries, each `key:System.Type_value;` with a
/// type the save format knows; a torn write fails this. With `allowEmpty` false, at least one.
bool IsWholeCloudText(std::string_view text, bool allowEmpty);

/// The value of the whole-number entry `key` in a cloud text; none when it holds no such entry.
std::optional<int> CloudInt(std::string_view text, std::string_view key);

} // namespace play
