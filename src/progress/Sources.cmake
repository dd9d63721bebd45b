list(APPEND ORBIT_PROGRESS_SOURCES
    progress/PlayerProgressEffects.cpp
    progress/PlayerProgressManager.cpp
    progress/PrizeWheel.cpp
    progress/Spin.cpp
    progress/SpinnyArrow.cpp
    progress/SpinnyPhysics.cpp
    progress/SpinnyWheel.cpp
)
