list(APPEND ORBIT_ENGINE_SOURCES
    engine/app/BetweenFrames.cpp
    engine/app/Engine.cpp
    engine/app/SceneDrawer.cpp
)
