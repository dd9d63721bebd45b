#pragma once

#include <string>

#include "save/PlayerSaveState.h"

/// Which levels' cut scenes have played to their end.
class CutSceneSaveState : public PlayerSaveState {
public:
    static inline const std::string SAVE_DATA = "y";

    /// The key of the cut scene of a level: "cutscene" and the level number.
    static std::string KeyForLevel(int level) { return "cutscene" + std::to_string(level); }

    using PlayerSaveState::SaveString;
    void SaveString(const std::string& key) { SaveString(key, SAVE_DATA); }
    bool IsCutSceneCompleted(const std::string& key) const { return GetString(key) == SAVE_DATA; }
};
