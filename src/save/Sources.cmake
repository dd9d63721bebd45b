list(APPEND ORBIT_SAVE_SOURCES
    save/SaveText.cpp
    save/KeyValueType.cpp
    save/GameSaveData.cpp
    save/GameSave.cpp
    save/PlayerSaveState.cpp
    save/PlayerSaveStateCloud.cpp
    save/BoosterSaveState.cpp
    save/SettingsSaveState.cpp
)
