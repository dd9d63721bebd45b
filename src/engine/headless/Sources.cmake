list(APPEND ORBIT_ENGINE_SOURCES
    engine/headless/HeadlessBackend.cpp
    engine/headless/NullRenderer.cpp
    engine/headless/ScriptedInput.cpp
)
