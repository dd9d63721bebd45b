list(APPEND ORBIT_ENGINE_BASE_SOURCES
    engine/time/Ambient.cpp
    engine/time/Time.cpp
)
