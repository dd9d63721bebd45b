/*
 * Checks that a log line needs both the logger's own switch and the global one, and that the
 * static form adds the module name.
 */
#include "core/Logger.h"
#include "engine/DebugLog.h"

#include <gtest/gtest.h>

using engine::DebugLog;

TEST(Logger, OwnSwitchAndGlobalSwitch) {
    DebugLog::ClearRing();
    Logger off(false, "Quiet");
    off.Log("hidden line");
    EXPECT_FALSE(DebugLog::Contains("hidden line"));
    Logger::Log("static line", "Module");
    EXPECT_TRUE(DebugLog::Contains("Module: static line"));

    Logger on(true, "Loud");
    on.Log("plain line");
    EXPECT_TRUE(DebugLog::Contains("plain line"));
    EXPECT_FALSE(DebugLog::Contains("Loud: plain line"));

    Logger::sLoggingEnabled = false;
    on.Log("global off");
    Logger::Log("global off static", "Module");
    // Restored before the check because the switch is static and would silence later tests. The
    // searched text begins both lines.
    Logger::sLoggingEnabled = true;
    EXPECT_FALSE(DebugLog::Contains("global off"));
}
