list(APPEND ORBIT_PROGRESS_SOURCES
    progress/PlayerProgressEffects.cpp
    progress/PlayerProgressManager.cpp
)
