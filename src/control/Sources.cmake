set(ORBIT_CONTROL_SOURCES
    control/DefaultManagers.cpp
    control/NPCManager.cpp
    control/NPCManagerStateBasic.cpp
    control/RefereeManager.cpp
    control/RefereeManagerStateIdle.cpp
)

# The input and user-experience managers work on the engine's input and the board view, so they
# are built with the game's library, not the model's.
set(ORBIT_CONTROL_GAME_SOURCES
    control/ControlManagers.cpp
    control/InputManager.cpp
    control/InputManagerStateBasic.cpp
    control/UserExperienceInputHandler.cpp
    control/UserExperienceManager.cpp
    control/UserExperienceManagerNormal.cpp
)
