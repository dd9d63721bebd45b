#pragma once

#include "board/BoardSize.h"
#include "engine/Lifetime.h"
#include "engine/Math.h"
#include "engine/input/Input.h"
#include "engine/scene/Component.h"

#include <deque>
#include <utility>
#include <vector>

namespace engine {
class Button;
class RectTransform;
class SceneObject;
class Selectable;
} // namespace engine
namespace OrbitUI {
class OrbitWindow;
}
class GameUI;

/// A dialog drawn over the game's windows that is none of them (the phone's own prompts). While
/// one is open the keys go to its controls as to a window's, and Escape presses its way out.
class KeyboardDialog {
public:
    virtual bool IsDialogOpen() const = 0;
    /// The object whose selectable children are the dialog's controls.
    virtual engine::SceneObject* DialogControls() const = 0;
    /// The control Escape presses, the dialog's "not now"; nullptr: Escape does nothing.
    virtual engine::Selectable* DialogEscape() const = 0;

protected:
    ~KeyboardDialog() = default;
};

/// Plays the game from the keyboard by pressing, dragging and releasing where a finger would, so
/// every rule stays with the pieces, the tray and the windows:
///  - on the board, the arrows move a cursor; Enter or Space picks up the piece under it and an
///    arrow then swaps it (Enter, Space or Escape puts it down); 1 to 3 pick the tray's first to
///    third booster, the arrows carry it, Enter drops it on the cursor's cell and Escape puts it
///    back; Escape alone does nothing; Tab moves to the settings button beside the board, Tab
///    again to the mini-game button, and once more back to the board; Enter presses the one
///    focused;
///  - in an open window, Tab (or an arrow) moves the focus between its controls, Enter or Space
///    presses the focused one and Escape closes a window that allows it; a dialog over the
///    windows (AddDialog) takes the keys the same way, and Escape presses its "not now".
class KeyboardPlay : public engine::Component, public engine::InputFeeder {
public:
    static constexpr int TRAY_KEYS = 3;

    static inline KeyboardPlay* Instance = nullptr;
    /// True when the player's last input came from the keyboard (the cursor shows, and texts can
    /// name keys instead of gestures).
    static bool LastInputWasKeyboard() { return Instance && Instance->mKeyboardActive; }

    GameUI* ui = nullptr;
    /// The outline over the cursor's cell, and around the focused control; both optional.
    engine::RectTransform* cursor = nullptr;
    engine::RectTransform* focusRing = nullptr;

    int CursorColumn() const { return mColumn; }
    int CursorRow() const { return mRow; }
    bool HoldingPiece() const { return mHold == Hold::PIECE; }
    bool HoldingBooster() const { return mHold == Hold::BOOSTER; }
    /// Steps of a press, drag or release still to be fed (one a frame).
    bool Busy() const { return !mSteps.empty(); }
    /// The control that Enter presses now; nullptr when no window or dialog is open.
    engine::Selectable* Focused() const;
    /// A dialog that takes the keys while it is open, for as long as `alive` says it lives.
    void AddDialog(KeyboardDialog& dialog, engine::LifetimeWatch alive);

    void FeedInput(engine::InputState& input) override;

protected:
    void Awake() override;
    /// The windows are all made with the scene: they are listed once.
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    /// Places the cursor and the focus ring where they belong this frame.
    void Update() override;

private:
    enum class Hold { NONE, PIECE, BOOSTER };
    enum class StepKind { DOWN, MOVE, UP };
    struct Step {
        StepKind kind;
        engine::Vector2 at;
    };

    /// Where the focus is in one window or dialog: a window keeps its focus while a dialog
    /// opens over it and closes again.
    struct Focus {
        const void* owner = nullptr;
        engine::Selectable* control = nullptr;
        engine::LifetimeWatch watch;
        engine::Selectable* Alive() const { return watch.Alive() ? control : nullptr; }
    };

    void PlayBoard(const engine::InputState& input);
    /// Tab, the arrows and Enter on `controls`; true when Escape was pressed.
    bool PlayControls(const engine::InputState& input, Focus& focus, const void* owner,
                      const std::vector<engine::Selectable*>& controls);
    /// Puts the focus on the first of `controls` (when there is one) for `owner`.
    static void FocusFirst(Focus& focus, const void* owner,
                           const std::vector<engine::Selectable*>& controls);
    /// The window drawn on top of the others, while any is open.
    OrbitUI::OrbitWindow* TopWindow() const;
    /// The open dialog, if any.
    KeyboardDialog* OpenDialog() const;
    /// The controls of a window that Tab moves between: all but its dimmed backdrop.
    static std::vector<engine::Selectable*> WindowControls(OrbitUI::OrbitWindow& window);
    /// The controls under `root` that Tab moves between, in hierarchy order, `skip` left out.
    static std::vector<engine::Selectable*> Controls(const engine::SceneObject& root,
                                                     const engine::SceneObject* skip);
    bool BoardTakesInput() const;
    /// A cut scene or a tutorial step waits for a tap anywhere (or on its target, at `at`).
    bool GuideWaitsForTap(engine::Vector2& at) const;
    /// The settings and mini-game buttons beside the board that can be pressed now, in Tab
    /// order.
    std::vector<engine::Button*> SideButtons() const;
    /// The side button Tab reached, while it can be pressed.
    engine::Button* FocusedSideButton() const;
    bool CellCentre(int column, int row, engine::Vector2& at) const;
    bool BoosterCentre(int slot, engine::Vector2& at) const;
    void Queue(StepKind kind, engine::Vector2 at) { mSteps.push_back({kind, at}); }
    /// Lets go of whatever is held, where it is.
    void Drop();

    int mColumn = BOARD_COLUMNS / 2;
    int mRow = BOARD_ROWS / 2;
    Hold mHold = Hold::NONE;
    int mBoosterSlot = -1;
    engine::Vector2 mHeldAt;
    /// One step a frame: a finger's press, drags and release come in separate frames.
    std::deque<Step> mSteps;
    bool mKeyboardActive = false;
    /// Tab on the board moved the focus to this side button; -1 on the board.
    int mSideFocus = -1;
    bool mFedThisFrame = false;
    Focus mWindowFocus;
    Focus mDialogFocus;
    std::vector<OrbitUI::OrbitWindow*> mWindows;
    std::vector<engine::LifetimeWatch> mWindowWatches;
    std::vector<std::pair<KeyboardDialog*, engine::LifetimeWatch>> mDialogs;
};
