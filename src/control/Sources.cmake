set(ORBIT_CONTROL_SOURCES
    control/NPCManager.cpp
    control/NPCManagerStateBasic.cpp
    control/NPCManagerUpdateStates.cpp
    control/RefereeManager.cpp
    control/RefereeManagerStateIdle.cpp
)
