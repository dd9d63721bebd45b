list(APPEND ORBIT_SHELL_SOURCES
    shell/AdManager.cpp
    shell/CameraWrapper.cpp
    shell/ComfortSettings.cpp
    shell/GameUI.cpp
    shell/KeyboardPlay.cpp
    shell/OrbitAPI.cpp
    shell/OrbitAPIStartUp.cpp
    shell/OrbitConstants.cpp
    shell/OrbitRefs.cpp
    shell/SettingsManager.cpp
    shell/SplashScreenManager.cpp
)
