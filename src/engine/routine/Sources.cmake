list(APPEND ORBIT_ENGINE_BASE_SOURCES
    engine/routine/Routine.cpp
    engine/routine/RoutineRunner.cpp
)
