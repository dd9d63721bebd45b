# Each engine area appends its tests here, one line per file.
set(ORBIT_ENGINE_TEST_SOURCES
    engine/RoutineTest.cpp
    engine/LifetimeTest.cpp
    engine/TimeTest.cpp
    engine/TweenTest.cpp
    engine/TimelinePlayerTest.cpp
    engine/TransformTweensTest.cpp
    engine/DrawListTest.cpp
    engine/RendererTest.cpp
    engine/EngineTest.cpp
    engine/SdlBackendTest.cpp
    engine/HeadlessBackendTest.cpp
    engine/InputStateTest.cpp
    engine/EventSystemTest.cpp
    engine/UIComponentsTest.cpp
    engine/LayoutGroupTest.cpp
    engine/UIEngineTest.cpp
    engine/PreferenceStoreTest.cpp
    engine/PreferenceCrashTest.cpp
    engine/PreferencePowerCutTest.cpp
    engine/AudioTest.cpp
    engine/SceneTreeTest.cpp
    engine/RectTransformTest.cpp
    engine/ParticleTest.cpp
)
list(TRANSFORM ORBIT_ENGINE_TEST_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/../)
