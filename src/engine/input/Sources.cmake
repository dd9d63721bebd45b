list(APPEND ORBIT_ENGINE_SOURCES
    engine/input/InputState.cpp
    engine/input/Input.cpp
)
