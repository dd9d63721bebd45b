list(APPEND ORBIT_ENGINE_SOURCES
    engine/sdl/SdlBackend.cpp
    engine/sdl/SdlRenderer.cpp
)
