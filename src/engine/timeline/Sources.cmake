list(APPEND ORBIT_ENGINE_SOURCES
    engine/timeline/TimelinePlayer.cpp
)
