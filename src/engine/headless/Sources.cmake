list(APPEND ORBIT_ENGINE_SOURCES
    engine/headless/NullRenderer.cpp
)
