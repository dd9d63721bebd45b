list(APPEND ORBIT_ENGINE_SOURCES
    engine/prefs/DataDirectory.cpp
    engine/prefs/MemoryPreferenceStore.cpp
    engine/prefs/SqlitePreferenceStore.cpp
    engine/prefs/SqliteStoreFile.cpp
)
