list(APPEND ORBIT_ENGINE_SOURCES
    engine/sdl/SdlRenderer.cpp
)
