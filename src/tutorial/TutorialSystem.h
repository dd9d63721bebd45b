#pragma once

#include "engine/routine/Routine.h"
#include "save/TutorialSaveState.h"
#include "tutorial/Tutorial.h"

#include <memory>
#include <string>
#include <vector>

class GameEffects;
class GameUI;
class LevelManager;

/// Runs the guided tutorials: the first level's swap tutorial, the boss tutorial once, and one
/// booster tutorial per booster kind. Every routine runs on the facade.
class TutorialSystem {
public:
    TutorialSystem(GameUI* gameUI, GameEffects* gameEffects, LevelManager* levelManager);
    TutorialSystem(const TutorialSystem&) = delete;
    TutorialSystem& operator=(const TutorialSystem&) = delete;
    ~TutorialSystem();

    /// The level's swap tutorial; ends at once when the level has none.
    engine::Routine StartTutorial(int level);
    /// The boss tutorial, unless it was completed before.
    engine::Routine StartBossTutorial(int level);
    /// The booster kind's tutorial, once; waits for a calm board first.
    engine::Routine StartBoosterTutorial(int boosterID);
    bool IsTutorialRunning() const { return isTutorialRunning; }
    /// Skips the running tutorial: overlay off, input back.
    void StopTutorial();

    /// The last tutorial of that level and type; any level's for BOSS. Nullptr when none.
    const Tutorial* GetTutorial(int level, TutorialType type) const;
    /// Replaces the board model with a board text and hands the new layout to the
    /// user-experience manager. False when the text is not a board.
    bool SetBoard(const std::string& board);
    static SwipeDirection GetSwipeDirection(engine::Vector2 startSwipe, engine::Vector2 endSwipe);

    GameUI* gameUI = nullptr;
    GameEffects* gameEffects = nullptr;
    LevelManager* levelManager = nullptr;
    std::unique_ptr<TutorialSaveState> tutorialSaveState;
    /// The scene's swap and boss tutorials (the UI root's).
    std::vector<Tutorial*> tutorials;
    bool isBoosterTutorialActive = false;
    float fingerAnimSpeed = 1.5f;
    float textAnimSpeed = 0.5f;
    bool isTutorialRunning = false;

private:
    /// Plays one tutorial, after any other that is running; saves it as seen.
    engine::Routine Run(Tutorial tutorial);
    /// A window open, a tutorial running, the level decided or the board animating.
    bool IsBoardBusy() const;
    bool CanShowOverlay() const;
    static std::string BoosterTutorialText(int boosterID);
    static void SetInputActive(bool active);
};
