list(APPEND ORBIT_SHELL_SOURCES
    shell/OrbitConstants.cpp
)
