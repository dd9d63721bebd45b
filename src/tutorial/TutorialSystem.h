#pragma once

#include "engine/Math.h"
#include "engine/Screen.h"
#include "engine/routine/Routine.h"
#include "save/TutorialSaveState.h"
#include "tutorial/Tutorial.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

class GameEffects;
class GameUI;
class LevelManager;

namespace engine {
class GreyOverlay;
class RectTransform;
class Text;
} // namespace engine

namespace OrbitUI {
class OrbitBoardTutorial;
}

/// What the running step waits for, as its finger and holes show it: where a swipe starts and
/// ends, what to tap, or which booster to drag where. Read by players that are programs.
struct TutorialPrompt {
    enum class Kind { NONE = 0, SWIPE, TAP, DRAG_DROP };
    Kind kind = Kind::NONE;
    /// The swipe's start piece, or the booster to drag.
    engine::RectTransform* from = nullptr;
    /// The swipe's end piece, the tap's target or the drop's target.
    engine::RectTransform* to = nullptr;
};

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
    /// Skips the running tutorial: overlay off, input back, the board as it was before.
    void StopTutorial();
    const TutorialPrompt& Prompt() const { return mPrompt; }
    /// A booster tutorial was asked for and has not ended yet (it may still wait for a calm
    /// board).
    bool IsBoosterTutorialPending() const { return *mPendingBoosterTutorials > 0; }

    /// The last tutorial of that level and type; any level's for BOSS. Nullptr when none.
    const Tutorial* GetTutorial(int level, TutorialType type) const;
    /// Replaces the board model with a board text and hands the new layout to the
    /// user-experience manager. False when the text is not a board.
    bool SetBoard(const std::string& board);
    static SwipeDirection GetSwipeDirection(engine::Vector2 startSwipe, engine::Vector2 endSwipe);
    /// (x, y, width, height) of the rectangle's lower-left corner and size on screen, in
    /// fractions of the screen as the main canvas shows it; without a canvas, of the main
    /// camera's part of the screen.
    static engine::Rect ConvertToScreenPercentVector(const engine::RectTransform& rect);
    /// Strictly inside the rectangle's world corners.
    static bool IsInRect(engine::Vector2 pos, const engine::RectTransform& rect);
    /// The finger is down strictly inside the rectangle.
    static bool IsInputInRect(const engine::RectTransform& rect);

    /// The fixed boards: the first level's swap tutorial and the boss tutorial play on these.
    static const std::string LAYOUT_A;
    static const std::string LAYOUT_B;

    GameUI* gameUI = nullptr;
    GameEffects* gameEffects = nullptr;
    LevelManager* levelManager = nullptr;
    OrbitUI::OrbitBoardTutorial* boardTutorialUI = nullptr;
    std::unique_ptr<TutorialSaveState> tutorialSaveState;
    engine::RectTransform* fingerGuideRect = nullptr;
    engine::RectTransform* focusAreaRect = nullptr;
    engine::RectTransform* fullScreenRect = nullptr;
    engine::GreyOverlay* backdropImage = nullptr;
    engine::Text* text = nullptr;
    engine::RectTransform* textRect = nullptr;
    /// The scene's swap and boss tutorials (the UI root's).
    std::vector<Tutorial*> tutorials;
    bool isBoosterTutorialActive = false;
    float fingerAnimSpeed = 1.5f;
    float textAnimSpeed = 0.5f;
    bool isTutorialRunning = false;

private:
    /// Plays one tutorial, after any other that is running; saves it as seen.
    engine::Routine Run(Tutorial tutorial);
    engine::Routine SwapTutorial(std::vector<TutorialStep> steps);
    engine::Routine BossTutorial(std::vector<TutorialStep> steps);
    engine::Routine BoosterTutorial(std::vector<TutorialStep> steps);
    engine::Routine WaitForSwipe(engine::RectTransform* startRect, engine::RectTransform* endRect);
    engine::Routine WaitForClick(engine::RectTransform* rect);
    engine::Routine WaitForDragDrop(engine::RectTransform* startRect,
                                    engine::RectTransform* endRect, int boosterID);
    engine::Routine DisplayAnimatedText(std::string text, engine::Vector3 textPosition);
    void AnimateFinger(engine::Vector3 start, engine::Vector3 end);
    void StopFinger(bool hide);
    /// Greys the whole screen.
    void GreyOutScreen();
    /// Greys everything but these rectangles.
    void GreyOutScreen(std::span<const engine::Rect> clearAreas);
    void SetUIActive(bool active);
    void HideText();
    engine::RectTransform* GetPieceRect(int x, int y) const;
    void SetPiecesInputActive(bool active) const;
    /// Whatever a runner changed goes back: pieces and boosters usable, finger and tap
    /// indicator stopped, nothing awaited.
    void RestoreBoard();
    /// The boss's cage and animal as they were, after the boss tutorial's board replaced the
    /// board with its cages.
    void RecageAfterBossBoard();
    /// A window open, a tutorial running, the level decided or the board animating.
    bool IsBoardBusy() const;
    bool IsLevelCompleteWindowOpen() const;
    engine::Routine PlayOneBoardPass();
    static std::string BoosterTutorialText(int boosterID);
    /// The step's text, or its keyboard wording while the player plays with the keys.
    static const std::string& TextFor(const TutorialStep& step);
    /// The tray place (0 to 2) of the booster kind, which its number key picks.
    int BoosterSlot(int boosterID) const;
    static void SetInputActive(bool active);

    TutorialPrompt mPrompt;
    std::shared_ptr<int> mPendingBoosterTutorials = std::make_shared<int>(0);
};
