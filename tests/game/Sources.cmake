set(ORBIT_GAME_TEST_SOURCES
    game/CloudTextTest.cpp
    game/GameSaveTest.cpp
    game/SaveStatesTest.cpp
    game/GoalHueristicTest.cpp
    game/OrbitConstantsTest.cpp
)
