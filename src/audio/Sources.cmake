list(APPEND ORBIT_AUDIO_SOURCES
    audio/AudioManager.cpp
)
