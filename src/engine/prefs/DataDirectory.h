#pragma once

#include <string>

namespace engine {

/// The directory the platform gives an application for its own data (on Linux
/// ~/.local/share/<appName>/, on a phone the app's private storage), created if missing.
/// Empty, with a line in the log, when the platform has none to give.
std::string PlatformDataDirectory(const std::string& appName);

} // namespace engine
