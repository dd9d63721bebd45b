set(ORBIT_CONTROL_SOURCES
    control/DefaultManagers.cpp
    control/NPCManager.cpp
    control/NPCManagerStateBasic.cpp
    control/RefereeManager.cpp
    control/RefereeManagerStateIdle.cpp
)
