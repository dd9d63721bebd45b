# The whole game on the headless engine (program orbit_scenario_tests).
set(ORBIT_SCENARIO_TEST_SOURCES
    scenario/ScreenshotTest.cpp
    scenario/StartUpTest.cpp
    scenario/ComfortSettingsTest.cpp
    scenario/KeyboardPlayTest.cpp
    scenario/LevelFlowTest.cpp
    scenario/LevelEndTest.cpp
    scenario/LevelEndShotsTest.cpp
    scenario/MainMenuTest.cpp
    scenario/SwapRoadTest.cpp
    scenario/ServiceViewsTest.cpp
    scenario/CloudSaveTest.cpp
    scenario/SettingsTest.cpp
    scenario/StuckBoardScenarioTest.cpp
    scenario/FairLevelTest.cpp
    scenario/GuidesTest.cpp
)
