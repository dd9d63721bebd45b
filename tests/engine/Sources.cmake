# Each engine area appends its tests here, one line per file.
set(ORBIT_ENGINE_TEST_SOURCES
    engine/RoutineTest.cpp
    engine/TimeTest.cpp
    engine/TweenTest.cpp
    engine/TimelinePlayerTest.cpp
    engine/DrawListTest.cpp
    engine/RendererTest.cpp
    engine/EngineTest.cpp
    engine/InputStateTest.cpp
    engine/PreferenceStoreTest.cpp
    engine/PreferenceCrashTest.cpp
    engine/AudioTest.cpp
)
list(TRANSFORM ORBIT_ENGINE_TEST_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/../)
