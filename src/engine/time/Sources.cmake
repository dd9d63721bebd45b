list(APPEND ORBIT_ENGINE_BASE_SOURCES
    engine/time/Time.cpp
)
