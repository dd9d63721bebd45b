/*
 * Turns key presses into pointer steps that the game receives like a finger's, and draws the
 * cursor and focus ring. FeedInput feeds at most one queued step per call, then offers the keys to
 * the first taker in a fixed order: open dialog, top window, a guide waiting for a tap, the board.
 * PlayControls serves dialogs and windows, PlayBoard the board; both add to the step queue. mHold
 * records that the queue has pressed without releasing, so each path that takes the keys from the
 * board calls Drop first. Update runs separately and only moves the focus and the two outlines.
 */
#include "shell/KeyboardPlay.h"

#include "engine/Screen.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "level/LevelManager.h"
#include "presentation/Board.h"
#include "presentation/BoosterContainer.h"
#include "presentation/Piece.h"
#include "shell/OrbitAPI.h"
#include "stage/GameUI.h"
#include "tutorial/CutSceneManager.h"
#include "tutorial/TutorialSystem.h"
#include "ui/OrbitButton.h"
#include "ui/OrbitWindow.h"

#include <algorithm>
#include <array>

namespace {

using engine::Key;

struct Arrow {
    Key key;
    int dx;
    int dy;
};
// Up adds 1 to the row, so row 0 is the bottom one.
constexpr std::array<Arrow, 4> ARROWS = {
    {{Key::Left, -1, 0}, {Key::Right, 1, 0}, {Key::Up, 0, 1}, {Key::Down, 0, -1}}};
// The position in this array is the tray slot: key 1 picks slot 0.
constexpr std::array<Key, KeyboardPlay::TRAY_KEYS> BOOSTER_KEYS = {Key::Digit1, Key::Digit2,
                                                                   Key::Digit3};

bool Pressed(const engine::InputState& input, Key key) {
    return input.KeyWentDown(key);
}

bool Confirmed(const engine::InputState& input) {
    return Pressed(input, Key::Return) || Pressed(input, Key::Space);
}

// The average of the rectangle's four corners, which is the middle whatever its pivot or rotation.
// An object without a rectangle gives its own position.
engine::Vector2 MiddleOf(const engine::SceneObject& object) {
    const engine::RectTransform* rect = object.GetRectTransform();
    if (!rect) {
        return object.GetTransform().Position().XY();
    }
    engine::Vector2 sum{0, 0};
    for (const engine::Vector3& corner : rect->WorldCorners()) {
        sum = sum + corner.XY();
    }
    return sum * 0.25f;
}

/// Puts `view` over `target`'s rectangle, `grow` pixels larger on every side.
void Cover(engine::RectTransform& view, const engine::SceneObject& target, float grow) {
    const engine::RectTransform* rect = target.GetRectTransform();
    if (!rect) {
        return;
    }
    // Taking the extremes of all the corners gives an upright box even around a rotated target.
    const auto corners = rect->WorldCorners();
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const engine::Vector3& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    const engine::Vector3 scale =
        view.Parent() ? view.Parent()->LossyScale() : engine::Vector3{1, 1, 1};
    view.SetPosition({(minX + maxX) / 2, (minY + maxY) / 2, view.Position().z});
    // The corners are in world units but the size is set in the parent's, hence the division. A
    // target 100 wide with grow 10 under a parent scaled by 2 gets (100 + 20) / 2 = 60. The lower
    // bound keeps a parent scaled to zero from dividing by zero.
    view.SetSizeDelta({(maxX - minX + 2 * grow) / std::max(scale.x, 1e-6f),
                       (maxY - minY + 2 * grow) / std::max(scale.y, 1e-6f)});
}

} // namespace

void KeyboardPlay::Awake() {
    Instance = this;
}

void KeyboardPlay::Start() {
    if (!ui) {
        return;
    }
    // mWindows and mWindowWatches are parallel: entry i of one guards entry i of the other, so
    // they must be filled together. Without a ui both stay empty and TopWindow finds nothing.
    mWindows = ui->GetElementsByType<OrbitUI::OrbitWindow>();
    for (const OrbitUI::OrbitWindow* window : mWindows) {
        mWindowWatches.push_back(window->Watch());
    }
}

void KeyboardPlay::OnEnable() {
    engine::Input::AddFeeder(this);
}

void KeyboardPlay::OnDisable() {
    engine::Input::RemoveFeeder(this);
    mSteps.clear();
    mHold = Hold::NONE;
}

void KeyboardPlay::OnDestroy() {
    engine::Input::RemoveFeeder(this);
    if (Instance == this) {
        Instance = nullptr;
    }
}

// A dialog hides the focus of the window beneath it. The open check matters because mWindowFocus
// can still hold a live control of a window that has closed.
engine::Selectable* KeyboardPlay::Focused() const {
    if (OpenDialog()) {
        return mDialogFocus.Alive();
    }
    return TopWindow() ? mWindowFocus.Alive() : nullptr;
}

// Only the pointer is kept, without ownership. Entries stay in the list after their dialog dies,
// and OpenDialog passes over them.
void KeyboardPlay::AddDialog(KeyboardDialog& dialog, engine::LifetimeWatch alive) {
    mDialogs.emplace_back(&dialog, std::move(alive));
}

KeyboardDialog* KeyboardPlay::OpenDialog() const {
    for (const auto& [dialog, alive] : mDialogs) {
        // The watch comes first, since a dead dialog must not be called. Requiring DialogControls
        // here lets the callers dereference it unchecked. Of several open dialogs, the one added
        // first wins.
        if (alive.Alive() && dialog->IsDialogOpen() && dialog->DialogControls()) {
            return dialog;
        }
    }
    return nullptr;
}

bool KeyboardPlay::BoardTakesInput() const {
    // Pieces and boosters take touches only while the event system is on (the board is still);
    // a running tutorial reads the touches itself.
    const engine::EventSystem* events = engine::EventSystem::Current();
    const LevelManager* level = OrbitAPI::Instance ? OrbitAPI::Instance->levelManager : nullptr;
    const bool guided =
        level && level->tutorialSystem && level->tutorialSystem->IsTutorialRunning();
    return ui && ui->board && (guided || (events && events->IsActiveAndEnabled()));
}

bool KeyboardPlay::GuideWaitsForTap(engine::Vector2& at) const {
    const LevelManager* level = OrbitAPI::Instance ? OrbitAPI::Instance->levelManager : nullptr;
    if (!level) {
        return false;
    }
    // The screen's middle is the default for a tap anywhere; a tutorial prompt with a target
    // replaces it below. A cut scene is asked before the tutorial.
    at = {engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.5f};
    if (level->cutSceneManager && level->cutSceneManager->IsWaitingForClick()) {
        return true;
    }
    if (level->tutorialSystem) {
        const TutorialPrompt& prompt = level->tutorialSystem->Prompt();
        if (prompt.kind == TutorialPrompt::Kind::TAP) {
            if (prompt.to) {
                at = MiddleOf(prompt.to->GetObject());
            }
            return true;
        }
    }
    return false;
}

// On false `at` is left as it was, so callers queue a step only after true.
bool KeyboardPlay::CellCentre(int column, int row, engine::Vector2& at) const {
    const OrbitUI::Piece* piece = ui && ui->board ? ui->board->GetPiece(column, row) : nullptr;
    if (!piece) {
        return false;
    }
    at = MiddleOf(piece->GetObject());
    return true;
}

bool KeyboardPlay::BoosterCentre(int slot, engine::Vector2& at) const {
    const OrbitUI::BoosterContainer* tray = ui ? ui->boosterContainer : nullptr;
    // The slot may be -1 (nothing picked yet) or beyond a tray with fewer boosters than there are
    // keys. A hidden booster counts as absent.
    if (!tray || slot < 0 || slot >= static_cast<int>(tray->boosters.size()) ||
        !tray->boosters[slot] || !tray->boosters[slot]->GetObject().ActiveInHierarchy()) {
        return false;
    }
    at = MiddleOf(tray->boosters[slot]->GetObject());
    return true;
}

std::vector<engine::Button*> KeyboardPlay::SideButtons() const {
    std::vector<engine::Button*> buttons;
    if (!ui) {
        return buttons;
    }
    // The list is built anew on each call and holds only the buttons that can be pressed.
    // mSideFocus counts within it: with the settings button disabled, 0 is the mini-game button.
    for (const OrbitUI::OrbitButton* side : {ui->buttonShowSettings, ui->buttonMiniGame}) {
        engine::Button* button = side ? side->button : nullptr;
        if (button && button->IsActiveAndEnabled() && button->IsInteractable()) {
            buttons.push_back(button);
        }
    }
    return buttons;
}

engine::Button* KeyboardPlay::FocusedSideButton() const {
    const std::vector<engine::Button*> buttons = SideButtons();
    // The list may have shrunk since Tab set the index, so the upper bound is checked again.
    return mSideFocus >= 0 && mSideFocus < static_cast<int>(buttons.size()) ? buttons[mSideFocus]
                                                                            : nullptr;
}

OrbitUI::OrbitWindow* KeyboardPlay::TopWindow() const {
    // Every window of the scene, the settings too; the last open one in the hierarchy is drawn
    // over the others.
    OrbitUI::OrbitWindow* top = nullptr;
    for (size_t i = 0; i < mWindows.size(); ++i) {
        if (mWindowWatches[i].Alive() && mWindows[i]->IsOpen()) {
            top = mWindows[i];
        }
    }
    return top;
}

std::vector<engine::Selectable*> KeyboardPlay::WindowControls(OrbitUI::OrbitWindow& window) {
    // The dimmed screen around a panel closes it on a press; Escape does that instead.
    return Controls(window.GetObject(),
                    window.background ? &window.background->GetObject() : nullptr);
}

std::vector<engine::Selectable*> KeyboardPlay::Controls(const engine::SceneObject& root,
                                                        const engine::SceneObject* skip) {
    std::vector<engine::Selectable*> controls;
    for (engine::Selectable* control : root.GetComponentsInChildren<engine::Selectable>()) {
        // Only the object `skip` itself is left out; selectable children of it stay in the list.
        if (control->IsActiveAndEnabled() && control->IsInteractable() &&
            &control->GetObject() != skip) {
            controls.push_back(control);
        }
    }
    return controls;
}

void KeyboardPlay::Drop() {
    if (mHold != Hold::NONE) {
        // The release goes behind the steps already queued, so a press still waiting there reaches
        // the game first. With nothing held this does nothing, which lets callers use it freely.
        Queue(StepKind::UP, mHeldAt);
        mHold = Hold::NONE;
    }
}

void KeyboardPlay::FeedInput(engine::InputState& input) {
    // A pointer that moved or pressed on its own takes over from the keyboard.
    if (input.LastPointerFrame() == input.Frame() && !mFedThisFrame) {
        mKeyboardActive = false;
    }
    // Read above before it is cleared here: it still tells whether the previous call fed a step,
    // so the keyboard's own pointer steps don't count as the player's pointer.
    mFedThisFrame = false;
    if (input.AnyKeyWentDown()) {
        mKeyboardActive = true;
    }
    engine::Input::SetKeyboardDriven(mKeyboardActive);
    // Steps go out even when no key is pressed, which is why this stands before the early return
    // below.
    if (!mSteps.empty()) {
        const Step step = mSteps.front();
        mSteps.pop_front();
        mFedThisFrame = true;
        switch (step.kind) {
        case StepKind::DOWN:
            input.PointerDown(step.at.x, step.at.y);
            break;
        case StepKind::MOVE:
            input.PointerMove(step.at.x, step.at.y);
            break;
        case StepKind::UP:
            input.PointerUp(step.at.x, step.at.y);
            break;
        }
    }
    if (!input.AnyKeyWentDown()) {
        return;
    }
    if (KeyboardDialog* dialog = OpenDialog()) {
        // Over every window: the keys are the dialog's alone.
        Drop();
        const std::vector<engine::Selectable*> controls =
            Controls(*dialog->DialogControls(), nullptr);
        engine::Selectable* escape = dialog->DialogEscape();
        // PlayControls has to stay first in this condition: it moves the focus and presses
        // controls on every key, even for a dialog without an escape control. The search makes
        // sure that control can be pressed at the moment.
        if (PlayControls(input, mDialogFocus, dialog, controls) && escape &&
            std::find(controls.begin(), controls.end(), escape) != controls.end()) {
            const engine::Vector2 at = MiddleOf(escape->GetObject());
            Queue(StepKind::DOWN, at);
            Queue(StepKind::UP, at);
        }
        return;
    }
    // Once a key arrives with no dialog open, the dialog's focus is forgotten and the next one
    // starts at its first control. The dialog branch above leaves mWindowFocus alone, so the
    // window beneath keeps its place.
    mDialogFocus.owner = nullptr;
    if (OrbitUI::OrbitWindow* window = TopWindow()) {
        Drop();
        if (PlayControls(input, mWindowFocus, window, WindowControls(*window)) &&
            window->closesOnEscape) {
            window->Close();
        }
        return;
    }
    mWindowFocus.owner = nullptr;
    engine::Vector2 tapAt;
    // Nothing may be held here, as a second press would come before the first was released.
    if (Confirmed(input) && mHold == Hold::NONE && GuideWaitsForTap(tapAt)) {
        // "Tap anywhere": Enter or Space is the tap.
        Queue(StepKind::DOWN, tapAt);
        Queue(StepKind::UP, tapAt);
        return;
    }
    if (!BoardTakesInput()) {
        // The board is playing a move or the level is over: whatever was held is let go.
        Drop();
        return;
    }
    PlayBoard(input);
}

void KeyboardPlay::PlayBoard(const engine::InputState& input) {
    int dx = 0, dy = 0;
    // Should several arrows go down in the same frame, the last one in ARROWS decides; they don't
    // add up to a diagonal.
    for (const Arrow& arrow : ARROWS) {
        if (Pressed(input, arrow.key)) {
            dx = arrow.dx;
            dy = arrow.dy;
        }
    }
    const bool arrowed = dx != 0 || dy != 0;
    // Clamping keeps the target on the board: Left in column 0 gives column 0 again.
    const int toColumn = std::clamp(mColumn + dx, 0, BOARD_COLUMNS - 1);
    const int toRow = std::clamp(mRow + dy, 0, BOARD_ROWS - 1);
    engine::Vector2 at;
    switch (mHold) {
    case Hold::NONE:
        // Tab walks the buttons beside the board and back to it; an arrow or Escape goes back.
        if (Pressed(input, Key::Tab)) {
            // With two buttons mSideFocus runs -1, 0, 1, -1. With none, -1 + 1 is not below 0, so
            // it stays at -1 and the board keeps the focus.
            const int count = static_cast<int>(SideButtons().size());
            mSideFocus = mSideFocus + 1 < count ? mSideFocus + 1 : -1;
            return;
        }
        // While a side button has the focus, the board gets no keys, the booster digits included.
        // Enter gives the focus back to the board even if the button can no longer be pressed.
        if (mSideFocus >= 0) {
            if (engine::Button* button = Confirmed(input) ? FocusedSideButton() : nullptr) {
                const engine::Vector2 at = MiddleOf(button->GetObject());
                Queue(StepKind::DOWN, at);
                Queue(StepKind::UP, at);
            }
            if (arrowed || Pressed(input, Key::Escape) || Confirmed(input)) {
                mSideFocus = -1;
            }
            return;
        }
        if (arrowed) {
            mColumn = toColumn;
            mRow = toRow;
            return;
        }
        if (Confirmed(input) && CellCentre(mColumn, mRow, at)) {
            // Only the press is queued, so the finger stays down until an arrow or Drop releases
            // it. mHeldAt remembers where.
            Queue(StepKind::DOWN, at);
            mHeldAt = at;
            mHold = Hold::PIECE;
            return;
        }
        for (int slot = 0; slot < TRAY_KEYS; ++slot) {
            engine::Vector2 from;
            // Both ends of the drag must exist before anything is queued; otherwise a press could
            // be left without a place to carry the booster to.
            if (Pressed(input, BOOSTER_KEYS[slot]) && BoosterCentre(slot, from) &&
                CellCentre(mColumn, mRow, at)) {
                // Picked up in the tray, then carried to the cursor as a finger would.
                Queue(StepKind::DOWN, from);
                Queue(StepKind::MOVE, at);
                mHeldAt = at;
                mBoosterSlot = slot;
                mHold = Hold::BOOSTER;
                return;
            }
        }
        return;
    case Hold::PIECE:
        // An arrow against the board's edge, or towards a cell without a piece, changes nothing
        // and the piece stays held.
        if (arrowed && (toColumn != mColumn || toRow != mRow) && CellCentre(toColumn, toRow, at)) {
            Queue(StepKind::MOVE, at);
            // The release belongs at the new cell. Drop would use mHeldAt, which is still the cell
            // where the piece was picked up, so the hold is ended by hand.
            Queue(StepKind::UP, at);
            mColumn = toColumn;
            mRow = toRow;
            mHold = Hold::NONE;
        } else if (Confirmed(input) || Pressed(input, Key::Escape)) {
            Drop();
        }
        return;
    case Hold::BOOSTER:
        // Unlike a piece, a booster stays held after an arrow, so mHeldAt has to follow the cursor
        // for the later release.
        if (arrowed && CellCentre(toColumn, toRow, at)) {
            mColumn = toColumn;
            mRow = toRow;
            Queue(StepKind::MOVE, at);
            mHeldAt = at;
        } else if (Confirmed(input)) {
            Drop();
        } else if (Pressed(input, Key::Escape) && BoosterCentre(mBoosterSlot, at)) {
            // Back over the tray: a release there uses nothing.
            Queue(StepKind::MOVE, at);
            mHeldAt = at;
            Drop();
        }
        return;
    }
}

void KeyboardPlay::FocusFirst(Focus& focus, const void* owner,
                              const std::vector<engine::Selectable*>& controls) {
    // Nothing to press yet (a window still opening): the first key, or a later frame, decides.
    if (controls.empty()) {
        // The owner stays unset, so Update tries again on the next frame.
        return;
    }
    focus.owner = owner;
    focus.control = controls.front();
    focus.watch = focus.control->Watch();
}

// Moves the focus, then acts on it. The caller handles Escape, which takes precedence over Enter
// in the same frame.
bool KeyboardPlay::PlayControls(const engine::InputState& input, Focus& focus, const void* owner,
                                const std::vector<engine::Selectable*>& controls) {
    auto index = std::find(controls.begin(), controls.end(), focus.Alive());
    // The same fallback serves a focused control that was destroyed, hidden or disabled since. The
    // step below still applies, so Tab then lands on the second control.
    if (focus.owner != owner || index == controls.end()) {
        // A window that just opened has its first control focused.
        focus.owner = owner;
        index = controls.begin();
    }
    int step = 0;
    if (Pressed(input, Key::Tab) || Pressed(input, Key::Right) || Pressed(input, Key::Down)) {
        step = 1;
    } else if (Pressed(input, Key::Left) || Pressed(input, Key::Up)) {
        step = -1;
    }
    if (!controls.empty()) {
        const int count = static_cast<int>(controls.size());
        const int at = static_cast<int>(index - controls.begin());
        // Adding count keeps the remainder from going negative. With three controls, Left from 0
        // gives (0 - 1 + 3) % 3 = 2, and Tab from 2 gives (2 + 1 + 3) % 3 = 0.
        index = controls.begin() + (at + step + count) % count;
    }
    // With no controls index equals end, and the focus becomes empty.
    focus.control = index != controls.end() ? *index : nullptr;
    focus.watch = focus.control ? focus.control->Watch() : engine::LifetimeWatch{};
    if (Pressed(input, Key::Escape)) {
        return true;
    }
    if (Confirmed(input) && focus.control) {
        const engine::Vector2 at = MiddleOf(focus.control->GetObject());
        Queue(StepKind::DOWN, at);
        Queue(StepKind::UP, at);
    }
    return false;
}

void KeyboardPlay::Update() {
    OrbitUI::OrbitWindow* window = TopWindow();
    KeyboardDialog* dialog = OpenDialog();
    // A keyboard player sees at once where Enter goes in a window or dialog that just opened:
    // its first control, as the first key would find it.
    if (mKeyboardActive && dialog && mDialogFocus.owner != dialog) {
        FocusFirst(mDialogFocus, dialog, Controls(*dialog->DialogControls(), nullptr));
    } else if (mKeyboardActive && !dialog && window && mWindowFocus.owner != window) {
        FocusFirst(mWindowFocus, window, WindowControls(*window));
    }
    // The owner must match what is open now; a focus left from another window or dialog would put
    // the ring on the wrong control.
    engine::Selectable* focused = dialog   ? (mDialogFocus.owner == dialog ? Focused() : nullptr)
                                  : window ? (mWindowFocus.owner == window ? Focused() : nullptr)
                                           : nullptr;
    // The side focus keeps its value behind a window or dialog, but is shown only when neither is
    // open.
    if (!window && !dialog && mSideFocus >= 0) {
        focused = FocusedSideButton();
    }
    if (focusRing) {
        const bool show = mKeyboardActive && focused;
        focusRing->GetObject().SetActive(show);
        if (show) {
            Cover(*focusRing, focused->GetObject(), 10);
        }
    }
    if (cursor) {
        const OrbitUI::Piece* piece =
            ui && ui->board ? ui->board->GetPiece(mColumn, mRow) : nullptr;
        // A non-null piece implies that ui and its board exist, so the board may be dereferenced
        // only after that test. The cursor and the ring are never shown together, because a
        // focused side button hides the cursor.
        const bool show = mKeyboardActive && !window && !dialog && mSideFocus < 0 && piece &&
                          ui->board->GetObject().ActiveInHierarchy();
        cursor->GetObject().SetActive(show);
        if (show) {
            Cover(*cursor, piece->GetObject(), 4);
        }
    }
}
