#pragma once

#include <string>

#include "save/PlayerSaveState.h"

/// The player's level and total score.
class PlayerProgressSaveState : public PlayerSaveState {
public:
    static inline const std::string scoreKey = "score";
    static inline const std::string levelKey = "level";

    void SaveScore(int score) { SaveInt(scoreKey, score); }
    void SaveLevel(int level) { SaveInt(levelKey, level); }
    /// GameSave::MISSING_INT when nothing was saved.
    int GetScore() const { return GetInt(scoreKey); }
    int GetLevel() const { return GetInt(levelKey); }
};
