list(APPEND ORBIT_ENGINE_SOURCES
    engine/prefs/MemoryPreferenceStore.cpp
    engine/prefs/SqlitePreferenceStore.cpp
)
