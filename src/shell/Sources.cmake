list(APPEND ORBIT_SHELL_SOURCES
    shell/AdManager.cpp
    shell/ComfortSettings.cpp
    shell/KeyboardPlay.cpp
    shell/OrbitAPI.cpp
    shell/OrbitAPIStartUp.cpp
    shell/SettingsManager.cpp
    shell/SplashScreenManager.cpp
)
