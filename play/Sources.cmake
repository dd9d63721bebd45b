# The game driven from outside on the headless engine: the finger, the auto-player and its
# input logs (library orbit_play; paths relative to the project root).
set(ORBIT_PLAY_SOURCES
    play/AutoPlayer.cpp
    play/BoardSearch.cpp
    play/CloudTextShape.cpp
    play/InputLog.cpp
    play/ScenarioGame.cpp
)
