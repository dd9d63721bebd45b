# Tests of the game's program (program orbit_app_tests).
set(ORBIT_APP_TEST_SOURCES
    app/AppOptionsTest.cpp
    app/BadDataTest.cpp
    app/CrashSafetyTest.cpp
    app/ProgramTest.cpp
    app/StoreNoticeTest.cpp)
