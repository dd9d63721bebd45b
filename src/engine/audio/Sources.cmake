list(APPEND ORBIT_ENGINE_SOURCES
    engine/audio/AudioClip.cpp
    engine/audio/AudioDevice.cpp
    engine/audio/AudioSource.cpp
    engine/audio/AudioSynth.cpp
    engine/audio/MixerAudioDevice.cpp
    engine/audio/SilentAudioDevice.cpp
)
