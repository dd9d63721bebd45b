list(APPEND ORBIT_DEBUG_SOURCES
    debug/DebugSettingsManager.cpp
)
