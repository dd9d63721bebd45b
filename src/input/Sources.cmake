# The input and user-experience managers work on the engine's input and the board view, so they
# are built with the game's library, not the model's.
list(APPEND ORBIT_INPUT_SOURCES
    input/ControlManagers.cpp
    input/InputManager.cpp
    input/InputManagerStateBasic.cpp
    input/UserExperienceInputHandler.cpp
    input/UserExperienceManager.cpp
    input/UserExperienceManagerNormal.cpp
)
