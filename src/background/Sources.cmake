list(APPEND ORBIT_BACKGROUND_SOURCES
    background/BackgroundScene.cpp
    background/BackgroundSceneManager.cpp
)
