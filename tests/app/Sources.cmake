# Tests of the game's program and its board preview (program orbit_app_tests).
set(ORBIT_APP_TEST_SOURCES
    app/PreviewScenarioTest.cpp
    app/ProgramTest.cpp)
