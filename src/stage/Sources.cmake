list(APPEND ORBIT_STAGE_SOURCES
    stage/CameraWrapper.cpp
    stage/GameHost.cpp
    stage/GameUI.cpp
    stage/OrbitConstants.cpp
    stage/OrbitRefs.cpp
)
