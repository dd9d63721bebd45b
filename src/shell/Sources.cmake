list(APPEND ORBIT_SHELL_SOURCES
    shell/GameUI.cpp
    shell/OrbitAPI.cpp
    shell/OrbitConstants.cpp
    shell/OrbitRefs.cpp
)
