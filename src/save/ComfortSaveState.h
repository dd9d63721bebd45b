#pragma once

#include "save/PlayerSaveState.h"

#include <string>

/// The comfort switches of the settings window, saved as 1 or 0.
class ComfortSaveState : public PlayerSaveState {
public:
    static inline const std::string reduceMotionKey = "reduceMotion";
    static inline const std::string colourAidKey = "colourAid";

    bool Load(const std::string& key) const { return GetInt(key) == 1; }
    void Save(const std::string& key, bool on) { SaveInt(key, on ? 1 : 0); }
};
