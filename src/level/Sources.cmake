list(APPEND ORBIT_LEVEL_SOURCES
    level/GoalHueristic.cpp
    level/GoalManager.cpp
)
