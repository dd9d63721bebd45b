/*
 * Passes log lines on to the engine's debug log, subject to the switches.
 */
#include "core/Logger.h"

#include "engine/DebugLog.h"

bool Logger::sLoggingEnabled = true;

void Logger::Log(std::string_view str) const {
    if (sLoggingEnabled && mIsEnabled) {
        engine::DebugLog::Log(str);
    }
}

void Logger::Log(std::string_view str, std::string_view module_name) {
    if (!sLoggingEnabled) {
        return;
    }
    std::string line;
    // The 2 is for the separator: "Board" and "ok" reserve 9 characters.
    line.reserve(module_name.size() + 2 + str.size());
    line.append(module_name).append(": ").append(str);
    engine::DebugLog::Log(line);
}
