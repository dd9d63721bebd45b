set(ORBIT_CORE_SOURCES
    core/Logger.cpp
    core/CoreEnums.cpp
    core/StateObject.cpp
    core/Manager.cpp
    core/GameManager.cpp
    core/DefaultManagers.cpp
)
