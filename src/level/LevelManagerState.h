#pragma once

/// Level, score and moves as they were when the level started; a restart returns to them.
class LevelManagerState {
public:
    void Update(int newLevel, int newScore, int moves) {
        level = newLevel;
        score = newScore;
        movesLeft = moves;
    }

    int score = 0;
    int level = 0;
    int movesLeft = 0;
};
