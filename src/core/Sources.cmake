set(ORBIT_CORE_SOURCES
    core/Logger.cpp
)
