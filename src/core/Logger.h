#pragma once

#include <string>
#include <string_view>

/// Per-module logger of the game core and the board model, behind one global switch.
class Logger {
public:
    Logger(bool is_enabled, std::string module_name)
        : mIsEnabled(is_enabled), mModuleName(std::move(module_name)) {}

    /// Writes the line unchanged when both the global and this logger's switch are on.
    void Log(std::string_view str) const;
    /// Writes "module: str" when the global switch is on, whatever any logger's own switch says.
    static void Log(std::string_view str, std::string_view module_name);

    static bool sLoggingEnabled;
    bool mIsEnabled = false;
    std::string mModuleName;
};
