# Tests of the game's scene content (program orbit_content_tests).
set(ORBIT_CONTENT_TEST_SOURCES
    content/ArtAndSoundTest.cpp
    content/GameSceneTest.cpp
    content/ScreenshotTest.cpp
    content/StarTwinkleTest.cpp
)
