list(APPEND ORBIT_LEVEL_SOURCES
    level/BoosterManager.cpp
    level/BossManager.cpp
    level/GoalHueristic.cpp
    level/GoalManager.cpp
    level/LevelManager.cpp
    level/LevelManagerEnd.cpp
    level/LevelManagerStuckBoard.cpp
)
