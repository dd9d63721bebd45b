/*
 * Leads the player through scripted steps, each a swipe, a tap or a booster drag. The start
 * methods look up a tutorial or build one and pass it to Run, which lets one play at a time,
 * starts the runner for its type under a fixed routine name, waits for it, cleans up and saves it
 * as completed. Runners set text, finger and backdrop holes, then suspend in one of the waits,
 * which publish the awaited gesture in mPrompt. StopTutorial ends a runner by name and leaves the
 * closing steps to the waiting Run.
 */
#include "tutorial/TutorialSystem.h"

#include "board/BoardDataUtils.h"
#include "board/BoardManager.h"
#include "board/BoardMessageCreateNewBoard.h"
#include "board/GridType.h"
#include "core/GameManager.h"
#include "debug/DebugSettingsManager.h"
#include "engine/DebugLog.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/GreyOverlay.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/Layers.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "input/InputManager.h"
#include "input/UserExperienceManager.h"
#include "level/BossManager.h"
#include "level/LevelManager.h"
#include "presentation/Board.h"
#include "presentation/BoosterContainer.h"
#include "presentation/Piece.h"
#include "presentation/VisualBoardManager.h"
#include "stage/CameraWrapper.h"
#include "stage/GameHost.h"
#include "stage/GameUI.h"
#include "tutorial/OrbitBoardTutorial.h"
#include "ui/OrbitWindow.h"
#include "ui/UIUtils.h"

#include <cmath>
#include <stdexcept>

namespace {

constexpr float CALM_BOARD_POLL = 0.25f;
constexpr float BOOSTER_TUTORIAL_POLL = 1.0f;
/// A step's input type that ends a swipe instead of starting one (a pointer release).
constexpr int RELEASE = 1;
constexpr float TAP_PULSE_SCALE = 1.5f;
constexpr float TAP_PULSE_SECONDS = 1.0f;
// Used as the one hole of the backdrop, it clears the grey from the whole screen while the
// backdrop object stays active.
const engine::Rect WHOLE_SCREEN{0, 0, 1, 1};

// Corners 0 and 2 lie diagonally opposite, so their average is the centre: (100, 200) and (300,
// 400) give (200, 300).
engine::Vector3 Middle(const engine::RectTransform& rect) {
    const std::array<engine::Vector3, 4> corners = rect.WorldCorners();
    return (corners[0] + corners[2]) * 0.5f;
}

} // namespace

// The board of level 0's tutorial. Its steps name cells by index, so they rely on these exact
// pieces being in place.
const std::string TutorialSystem::LAYOUT_A = "7,7\n"
                                             "1,3,0,2,0,1,1\n"
                                             "2,2,1,4,4,1,0\n"
                                             "3,3,4,3,2,0,3\n"
                                             "2,1,4,1,4,1,3\n"
                                             "3,0,3,4,4,1,4\n"
                                             "1,1,3,1,2,3,1\n"
                                             "4,0,4,3,1,2,3\n";

// RecageAfterBossBoard parses this text again to find the cell for the cage, so it must be the
// same layout that BossTutorial has just set.
const std::string TutorialSystem::LAYOUT_B = "7,7\n"
                                             "1,3,0,2,0,1,1\n"
                                             "2,2,1,4,4,1,0\n"
                                             "3,3,4,3,2,0,3\n"
                                             "2,1,4,1,4,1,3\n"
                                             "3,1,3,4,4,1,4\n"
                                             "1,2,3,4,3,3,1\n"
                                             "4,7,4,3,1,2,3\n";

TutorialSystem::TutorialSystem(GameUI* ui, GameEffects* effects, LevelManager* lm)
    : gameUI(ui), gameEffects(effects), levelManager(lm),
      tutorialSaveState(std::make_unique<TutorialSaveState>()) {
    // Without a UI the list of tutorials stays empty and the view pointers keep their defaults;
    // the methods below test for null before they use them.
    if (!gameUI) {
        return;
    }
    tutorials = gameUI->tutorials;
    boardTutorialUI = gameUI->tutorial;
    if (boardTutorialUI) {
        fingerGuideRect = boardTutorialUI->userGuideRect;
        focusAreaRect = boardTutorialUI->focusZoneRect;
        fullScreenRect = boardTutorialUI->fullScreenRect;
        backdropImage = boardTutorialUI->greyOutImageBG;
        text = boardTutorialUI->text;
        textRect = boardTutorialUI->textRect;
    }
}

TutorialSystem::~TutorialSystem() = default;

const Tutorial* TutorialSystem::GetTutorial(int level, TutorialType type) const {
    const Tutorial* found = nullptr;
    for (const Tutorial* tutorial : tutorials) {
        if (tutorial && tutorial->level == level && tutorial->tutorialType == type) {
            found = tutorial;
        }
    }
    // This second pass overrides a match on the level: the last boss entry in the list wins, even
    // if an earlier one carries the level asked for.
    if (type == TutorialType::BOSS) {
        // Any level meets the boss tutorial.
        for (const Tutorial* tutorial : tutorials) {
            if (tutorial && tutorial->tutorialType == TutorialType::BOSS) {
                found = tutorial;
            }
        }
    }
    return found;
}

// --- starting ---

engine::Routine TutorialSystem::StartTutorial(int level) {
    // Completion is not looked up here, unlike for the boss and booster tutorials, so each call
    // plays the tutorial again.
    const Tutorial* tutorial = GetTutorial(level, TutorialType::SWAP);
    if (!tutorial) {
        co_return;
    }
    if (level == 0) {
        // The board is replaced before Run, because the steps look up their pieces by cell once
        // they play.
        SetBoard(LAYOUT_A);
    }
    // Started without the cut scene that hands over to it, the tutorial comes before the level
    // start shows the in-game UI: it is shown now, so the steps point at a board that is there.
    if (gameUI && gameUI->board && !gameUI->board->GetObject().ActiveSelf()) {
        gameUI->ToggleActiveElements(engine::Layers::FromName("Menu"));
    }
    co_await Run(*tutorial);
}

engine::Routine TutorialSystem::StartBossTutorial(int level) {
    const Tutorial* tutorial = GetTutorial(level, TutorialType::BOSS);
    // Run saves the same name when it finishes, which is what limits the boss tutorial to one
    // showing.
    if (!tutorial || tutorialSaveState->IsTutorialCompleted(tutorial->tutorialName)) {
        co_return;
    }
    co_await Run(*tutorial);
}

// Collects the states in which a booster tutorial must not begin; StartBoosterTutorial polls it
// every quarter of a second until none applies.
bool TutorialSystem::IsBoardBusy() const {
    if (gameUI && gameUI->IsWindowOpen()) {
        return true;
    }
    // A booster won on the prize wheel is explained once the wheel is closed.
    if (gameUI && gameUI->windowPrizeWheel && gameUI->windowPrizeWheel->IsOpen()) {
        return true;
    }
    if (isTutorialRunning) {
        return true;
    }
    // A swipe or a booster drag in progress finishes first: switching input off under a finger
    // would cancel its move half-way.
    if (engine::Input::TouchCount() > 0) {
        return true;
    }
    // Input the game switched off itself (a move on its way to the board, a level starting)
    // comes back when that is done, not when the tutorial ends.
    if (GameHost::Instance && GameHost::Instance->inputSystem &&
        !GameHost::Instance->inputSystem->ActiveSelf()) {
        return true;
    }
    if (levelManager) {
        // A decided level also counts as busy, so a booster gained at its end is not explained on
        // a finished board.
        if (levelManager->IsLevelWon() || levelManager->IsLevelFailed()) {
            return true;
        }
        if (levelManager->visualBoardManager && levelManager->visualBoardManager->IsAnimating()) {
            return true;
        }
    }
    return false;
}

engine::Routine TutorialSystem::StartBoosterTutorial(int boosterID) {
    // Counted from the moment the booster joins the tray until the tutorial has ended (or found
    // it had nothing to show), however the routine ends.
    // The count is shared: a routine can outlive the system that started it.
    struct Pending {
        std::shared_ptr<int> count;
        explicit Pending(std::shared_ptr<int> c) : count(std::move(c)) { ++*count; }
        ~Pending() { --*count; }
    } pending{mPendingBoosterTutorials};
    // The random delay makes calls from the same moment resume at different times as a rule.
    co_await engine::WaitSecondsRealtime{engine::Random::Range(0.0f, 0.25f)};
    while (IsBoardBusy()) {
        co_await engine::WaitSecondsRealtime{CALM_BOARD_POLL};
    }
    const std::string name = TutorialSaveState::BoosterTutorialName(boosterID);
    // Tested after the wait, not before: another call for the same booster may have played and
    // saved the tutorial in the meantime.
    if (tutorialSaveState->IsTutorialCompleted(name)) {
        co_return;
    }
    if (!DebugSettingsManager::Current().TUTORIAL_BOOSTER) {
        // Switched off it shows nothing and counts as seen; input is left as the game has it.
        tutorialSaveState->SaveTutorialCompleted(name);
        co_return;
    }
    SetInputActive(false);
    // One booster tutorial at a time. The flag is cleared at the end of BoosterTutorial, again in
    // Run for a runner that was stopped or switched off, and in StopTutorial.
    while (isBoosterTutorialActive) {
        co_await engine::WaitSecondsRealtime{BOOSTER_TUTORIAL_POLL};
    }
    isBoosterTutorialActive = true;
    Tutorial tutorial;
    tutorial.tutorialType = TutorialType::BOOSTER;
    tutorial.tutorialName = name;
    TutorialStep step;
    step.boosterID = boosterID;
    // The drop target is the whole board, not one cell. If it is null, BoosterTutorial shows the
    // text and skips the wait for the drag.
    step.targetRect = gameUI && gameUI->board ? gameUI->board->GetRectTransform() : nullptr;
    step.textPosition = {0.0f, 1350.0f, 0.0f};
    step.text = BoosterTutorialText(boosterID);
    // An unknown booster has no text, and its keyboard text is then left empty as well. Slots
    // count from 0 and the keys from 1, so the first booster in the tray reads "Press 1".
    step.keysText = step.text.empty() ? std::string()
                                      : "Press " + std::to_string(BoosterSlot(boosterID) + 1) +
                                            " to pick it up, move it with the arrow keys and "
                                            "press Enter to drop it on the board!";
    tutorial.tutorialSteps.push_back(step);
    co_await Run(tutorial);
}

// The result refers into the step, so the step must outlive it; DisplayAnimatedText takes its own
// copy, which makes it fit to pass across a suspension.
const std::string& TutorialSystem::TextFor(const TutorialStep& step) {
    return engine::Input::KeyboardDriven() && !step.keysText.empty() ? step.keysText : step.text;
}

int TutorialSystem::BoosterSlot(int boosterID) const {
    const OrbitUI::BoosterContainer* tray = gameUI ? gameUI->boosterContainer : nullptr;
    if (tray) {
        for (size_t i = 0; i < tray->boosters.size(); ++i) {
            if (tray->boosters[i] && tray->boosters[i]->typeID == boosterID) {
                return static_cast<int>(i);
            }
        }
    }
    // A booster that is not in the tray falls back to its ID as the slot. ID 2 found in the second
    // place gives 1 and "Press 2"; not found, it gives 2 and "Press 3".
    return boosterID;
}

std::string TutorialSystem::BoosterTutorialText(int boosterID) {
    switch (boosterID) {
    case 0:
        return "A Cruiser booster will clear an entire row. Drag onto a row of your choice to try "
               "it out!";
    case 1:
        return "A Launcher booster will clear an entire column. Drag onto a column of your choice "
               "to try it out!";
    case 2:
        return "A Telescope will clear all of one-like kind of animal from the board. Drag onto "
               "the animal of your choice to try it out!";
    default:
        return {};
    }
}

// --- running ---

engine::Routine TutorialSystem::Run(Tutorial tutorial) {
    // Nothing suspends between leaving this loop and setting isTutorialRunning below, so of
    // several waiting tutorials one gets through and the others go on waiting.
    while (isTutorialRunning) {
        co_await engine::EndOfFrame{};
    }
    const int type = static_cast<int>(tutorial.tutorialType);
    // Checked before the flag is set: throwing later would leave isTutorialRunning true and block
    // each tutorial after it.
    if (type < 0 || type >= static_cast<int>(TutorialType::MAX_TUTORIAL_TYPE)) {
        throw std::invalid_argument("Tutorial type " + std::to_string(type) + "found.");
    }
    SetUIActive(true);
    isTutorialRunning = true;
    const DebugSettings& settings = DebugSettingsManager::Current();
    // Stays invalid when the debug setting for the type is off. Nothing is played then, yet the
    // tutorial is still saved as completed below.
    engine::Routine runner;
    // StopTutorial stops runners by these names, so the two places must agree.
    const char* name = "";
    switch (tutorial.tutorialType) {
    case TutorialType::SWAP:
        if (settings.TUTORIAL_SWAP) {
            runner = SwapTutorial(tutorial.tutorialSteps);
            name = "SwapTutorial";
        }
        break;
    case TutorialType::BOOSTER:
        if (settings.TUTORIAL_BOOSTER) {
            runner = BoosterTutorial(tutorial.tutorialSteps);
            name = "BoosterTutorial";
        }
        break;
    case TutorialType::BOSS:
        if (settings.TUTORIAL_BOSS) {
            runner = BossTutorial(tutorial.tutorialSteps);
            name = "BossTutorial";
        }
        break;
    default:
        break;
    }
    if (runner.Valid()) {
        // The runner plays as a routine of its own on the facade, so that a skip can stop it
        // by name and this one still finishes the tutorial.
        if (GameHost::Instance) {
            const engine::RoutineHandle handle =
                GameHost::Instance->StartRoutine(std::move(runner), name);
            co_await engine::RoutineRunner::Default().WaitFor(handle);
        } else {
            co_await runner;
        }
        // A runner stopped half-way has not undone its own changes, so the finger, the indicator,
        // the pieces and the tray are reset here whichever way it ended.
        RestoreBoard();
    }
    SetUIActive(false);
    // Saved before isTutorialRunning is cleared, so a booster start that was held back by the flag
    // already finds the name completed when it looks.
    tutorialSaveState->SaveTutorialCompleted(tutorial.tutorialName);
    if (tutorial.tutorialType == TutorialType::BOOSTER) {
        isBoosterTutorialActive = false;
    }
    isTutorialRunning = false;
    if (tutorial.tutorialType == TutorialType::BOOSTER) {
        // The booster tutorial plays beside the level cycle, which plays the booster's move and
        // gives input back when that move is done; a second playback pass, or input switched on
        // here, would let the level be judged or touched in the middle of it. Input was left on
        // for the drag.
        co_return;
    }
    // Moves that the last steps left on the board are played before the player gets input back.
    co_await PlayOneBoardPass();
    SetInputActive(true);
}

engine::Routine TutorialSystem::PlayOneBoardPass() {
    if (levelManager && levelManager->visualBoardManager) {
        co_await levelManager->visualBoardManager->Update();
    }
}

// Walks the steps in order, with a swipe spread over two of them. Take step 0 on (2, 3) with input
// type 0 and step 1 on (3, 3) with type 1. Step 0 opens holes over both pieces, waits for a swipe
// to the right and swaps them; step 1 has equal start and end, so its swipe wait returns at once
// and it merely shows its text and plays a board pass.
engine::Routine TutorialSystem::SwapTutorial(std::vector<TutorialStep> steps) {
    const int count = static_cast<int>(steps.size());
    for (int i = 0; i < count; ++i) {
        const TutorialStep& step = steps[static_cast<size_t>(i)];
        int startX = step.indexX, startY = step.indexY;
        int endX = startX, endY = startY;
        engine::RectTransform* startRect = GetPieceRect(startX, startY);
        engine::RectTransform* endRect = startRect;
        // A step without text hides the panel left by the step before; the next line shown
        // switches it on again.
        if (!step.text.empty()) {
            co_await DisplayAnimatedText(TextFor(step), step.textPosition);
        } else {
            HideText();
        }
        // The last step has no partner and so starts no swipe, whatever its input type.
        if (i + 1 < count && step.inputType != RELEASE) {
            const TutorialStep& next = steps[static_cast<size_t>(i + 1)];
            endX = next.indexX;
            endY = next.indexY;
            endRect = GetPieceRect(endX, endY);
            if (startRect && endRect) {
                const engine::Rect holes[2] = {ConvertToScreenPercentVector(*startRect),
                                               ConvertToScreenPercentVector(*endRect)};
                GreyOutScreen(holes);
                AnimateFinger(Middle(*startRect), Middle(*endRect));
            }
            if (!next.text.empty()) {
                // The partner's line is shown now, at this step's position, because the player has
                // to read it before swiping. It is shown again at its own position when the
                // partner's turn comes.
                co_await DisplayAnimatedText(TextFor(next), step.textPosition);
            }
        }
        // The wait below reads the pointer itself and the move is made by Swap, so the pieces must
        // not react to the same gesture.
        SetPiecesInputActive(false);
        if (!step.targetRect) {
            co_await WaitForSwipe(startRect, endRect);
            co_await PlayOneBoardPass();
        } else {
            // A tap step covers the screen completely, which also replaces holes opened above for
            // a swipe.
            GreyOutScreen();
            co_await WaitForClick(step.targetRect);
        }
        // The last step ends here, before the swap code; since a swipe needs a following step, no
        // move is lost by that.
        if (i >= count - 1) {
            GreyOutScreen(std::span<const engine::Rect>(&WHOLE_SCREEN, 1));
            StopFinger(false);
            SetUIActive(false);
            SetPiecesInputActive(true);
            co_return;
        }
        StopFinger(true);
        // A step that ends a swipe has the same start and end: there is no move to make.
        const bool isMove = startX >= 0 && endX >= 0 && (startX != endX || startY != endY);
        // A step on the whole screen has index -1 and is no move either. For a real one the grey
        // is cleared first, so that the swap is seen on an open board.
        if (isMove) {
            GreyOutScreen(std::span<const engine::Rect>(&WHOLE_SCREEN, 1));
            OrbitUI::Board* board = gameUI ? gameUI->board : nullptr;
            if (OrbitUI::Piece* piece = board ? board->GetPiece(startX, startY) : nullptr) {
                co_await piece->Swap({static_cast<float>(startX), static_cast<float>(startY)},
                                     {static_cast<float>(endX), static_cast<float>(endY)});
            }
        }
        SetPiecesInputActive(true);
    }
}

engine::Routine TutorialSystem::BossTutorial(std::vector<TutorialStep> steps) {
    GreyOutScreen();
    StopFinger(true);
    // A move made just before the tutorial began was worked out on the board it replaces: it
    // plays first, and no new one starts.
    SetPiecesInputActive(false);
    VisualBoardManager* visual = levelManager ? levelManager->visualBoardManager.get() : nullptr;
    while (visual && !visual->queue.empty()) {
        co_await PlayOneBoardPass();
    }
    // The cage is moved if the board was really replaced; otherwise the cages still match the
    // animals under them.
    if (SetBoard(LAYOUT_B)) {
        RecageAfterBossBoard();
    }
    co_await SwapTutorial(std::move(steps));
}

void TutorialSystem::RecageAfterBossBoard() {
    BossManager* boss = levelManager ? levelManager->bossManager.get() : nullptr;
    BoardManager* boardManager = GameManager::Instance
                                     ? GameManager::Instance->Get<BoardManager>(ManagerTypes::BOARD)
                                     : nullptr;
    OrbitUI::Board* board = gameUI ? gameUI->board : nullptr;
    // The check for an empty dictionary is needed because its first entry is read below without
    // another test.
    if (!boss || !boardManager || !board || boss->cagesDictionary.empty()) {
        return;
    }
    // The new board has its animal where the boss tutorial's swaps expect it; the cage the boss
    // just threw moves onto it, in the model and on screen.
    const BoardDataArray layout = BoardDataUtils::ParseTypesIntoBoardData(LAYOUT_B);
    for (int row = 0; row < layout.Rows(); ++row) {
        for (int column = 0; column < layout.Columns(); ++column) {
            // The scan runs row by row and stops at the first cell whose type is
            // BOSS_SPECIAL_WHITE or higher, so one cage at most is moved.
            if (layout.At(row, column).type < static_cast<uint32_t>(GridType::BOSS_SPECIAL_WHITE)) {
                continue;
            }
            const BossManager::Cell from = boss->cagesDictionary.begin()->first;
            engine::SceneObject* cage = boss->PopCage(from);
            // The layout is read as row, column, but pieces, cages and cells take column first:
            // the cell read with At(6, 1) is the piece GetPiece(1, 6).
            OrbitUI::Piece* piece = board->GetPiece(column, row);
            if (!cage || !piece || !boardManager->SetCage({column, row})) {
                return;
            }
            // Reached after the model has accepted the cage, so the screen does not show one that
            // the model lacks. The new entry below keeps the dictionary keyed by the cell where
            // the cage now stands.
            cage->GetTransform().SetPosition(piece->GetTransform().Position());
            boss->cagesDictionary[BossManager::Cell{column, row}] = cage;
            return;
        }
    }
}

engine::Routine TutorialSystem::BoosterTutorial(std::vector<TutorialStep> steps) {
    // Only the first step is used, so there must be one. Returning here still lets Run clear the
    // flags.
    if (steps.empty()) {
        co_return;
    }
    co_await engine::WaitSecondsRealtime{engine::Random::Range(0.0f, 0.5f)};
    const TutorialStep step = steps.front();
    OrbitUI::BoosterContainer* tray = gameUI ? gameUI->boosterContainer : nullptr;
    OrbitUI::Board* board = gameUI ? gameUI->board : nullptr;
    if (tray) {
        // The tray is locked while the text slides in. The taught booster is released after that,
        // and the rest once the drag is done.
        tray->SetBoostersActive(false);
    }
    SetPiecesInputActive(false);
    OrbitUI::Booster* booster = tray ? tray->Find(step.boosterID) : nullptr;
    engine::RectTransform* endRect = step.targetRect;
    engine::RectTransform* trayRect = tray ? tray->engine::Component::GetRectTransform() : nullptr;
    if (trayRect && endRect) {
        const engine::Rect holes[2] = {ConvertToScreenPercentVector(*trayRect),
                                       ConvertToScreenPercentVector(*endRect)};
        GreyOutScreen(holes);
        // The finger runs between the marked centre points where they exist, otherwise between the
        // middles of the two rectangles.
        const engine::Vector3 from =
            tray->centerPoint ? tray->centerPoint->Position() : Middle(*trayRect);
        const engine::Vector3 to =
            board && board->centerPoint ? board->centerPoint->Position() : Middle(*endRect);
        AnimateFinger(from, to);
    }
    co_await DisplayAnimatedText(TextFor(step), step.textPosition);
    if (tray) {
        tray->SetBoosterActive(step.boosterID, true);
    }
    // StartBoosterTutorial switched input off. It comes back on for the drag and stays on, since
    // Run leaves it alone after a booster tutorial.
    SetInputActive(true);
    // With the booster missing from the tray, or no target, there is nothing to wait for and the
    // tutorial ends right after its text.
    if (booster && booster->GetRectTransform() && endRect) {
        co_await WaitForDragDrop(booster->GetRectTransform(), endRect, step.boosterID);
    }
    StopFinger(false);
    if (tray) {
        tray->SetBoostersActive(true);
    }
    SetPiecesInputActive(true);
    // This releases the next booster tutorial from its polling, but Run still holds it back until
    // isTutorialRunning is cleared.
    isBoosterTutorialActive = false;
    // The full grey lasts until Run switches the tutorial view off, which includes the backdrop.
    GreyOutScreen();
}

// --- waits ---

bool TutorialSystem::IsLevelCompleteWindowOpen() const {
    return gameUI && gameUI->windowMissionSuccess && gameUI->windowMissionSuccess->IsOpen();
}

engine::Routine TutorialSystem::WaitForSwipe(engine::RectTransform* startRect,
                                             engine::RectTransform* endRect) {
    // Equal rectangles mean a step that is no swipe. A missing piece is treated the same way, so
    // the tutorial moves on instead of waiting for a gesture that cannot be made.
    if (startRect == endRect || !startRect || !endRect) {
        co_return;
    }
    const SwipeDirection target = GetSwipeDirection(Middle(*startRect).XY(), Middle(*endRect).XY());
    mPrompt = {TutorialPrompt::Kind::SWIPE, startRect, endRect};
    // Skips the current frame, so a press that has already been used is not read as the start of
    // this swipe.
    co_await engine::NextFrame{};
    for (;;) {
        // A won level ends the wait without a swipe. This is looked at between gestures, not while
        // a finger is down.
        if (IsLevelCompleteWindowOpen()) {
            break;
        }
        engine::Vector3 start{};
        if (!engine::Input::GetMouseButtonDown(0) || !InputManager::GetTouchPosition(start)) {
            co_await engine::NextFrame{};
            continue;
        }
        co_await engine::EndOfFrame{};
        int dragCount = 0;
        engine::Vector3 end{};
        engine::Vector3 touch{};
        while (InputManager::GetTouchPosition(touch)) {
            // The latest position read becomes the end of the swipe. If the touch is gone before
            // the first read, dragCount stays 0 and the gesture is dropped, because there is no
            // end to compare.
            end = touch;
            ++dragCount;
            // The frame of the release still reads the touch; the next press is a new swipe.
            const bool released = engine::Input::GetMouseButtonUp(0);
            co_await engine::EndOfFrame{};
            if (released) {
                break;
            }
        }
        // The swipe must begin on the start piece, but its end is free as long as the direction
        // fits: from (100, 100) to (180, 120) counts as RIGHT, even when it overshoots the second
        // piece.
        if (dragCount > 0 && IsInRect(start.XY(), *startRect) &&
            GetSwipeDirection(start.XY(), end.XY()) == target) {
            mPrompt = {};
            co_await PlayOneBoardPass();
            co_return;
        }
        // A wrong swipe is ignored: the finger keeps showing the right one.
        co_await engine::NextFrame{};
    }
    mPrompt = {};
}

engine::Routine TutorialSystem::WaitForClick(engine::RectTransform* rect) {
    engine::Image* indicator = boardTutorialUI ? boardTutorialUI->tapScreenGuideImage : nullptr;
    if (indicator) {
        indicator->GetObject().SetActive(true);
        if (rect) {
            indicator->GetTransform().SetPosition(Middle(*rect));
        }
        // The pulse grows from the current scale, so it is put back to 1 before the tween starts.
        indicator->GetTransform().SetLocalScale(engine::Vector3::One());
        engine::TransformTweens::Scale(indicator->GetTransform(), TAP_PULSE_SCALE,
                                       TAP_PULSE_SECONDS)
            .SetLoops(-1);
    }
    // A tap has no start, so the rectangle is given as the target alone.
    mPrompt = {TutorialPrompt::Kind::TAP, nullptr, rect};
    for (;;) {
        co_await engine::NextFrame{};
        // Without a rectangle the wait ends after one frame and needs no press.
        if (!rect || (engine::Input::GetMouseButtonDown(0) && IsInputInRect(*rect))) {
            break;
        }
    }
    mPrompt = {};
    if (indicator) {
        // RestoreBoard repeats this cleanup for the case where the routine is stopped while it
        // waits.
        engine::TweenManager::Default().Kill(&indicator->GetTransform());
        indicator->GetTransform().SetLocalScale(engine::Vector3::One());
        indicator->GetObject().SetActive(false);
    }
}

engine::Routine TutorialSystem::WaitForDragDrop(engine::RectTransform* startRect,
                                                engine::RectTransform* endRect, int boosterID) {
    // Both rectangles are dereferenced below without a test, so the caller must pass valid ones;
    // BoosterTutorial checks them first.
    OrbitUI::BoosterContainer* tray = gameUI ? gameUI->boosterContainer : nullptr;
    const auto onlyThisBooster = [&] {
        // Applied again on each frame of the wait, so a booster that other code switches on in the
        // meantime is locked again. An ID of -1 names no booster and leaves the tray as it is.
        if (boosterID != -1 && tray) {
            tray->SetBoostersActive(false);
            tray->SetBoosterActive(boosterID, true);
        }
    };
    mPrompt = {TutorialPrompt::Kind::DRAG_DROP, startRect, endRect};
    for (;;) {
        onlyThisBooster();
        // The drag has to be picked up on the booster before a release over the target is looked
        // for.
        if (engine::Input::GetMouseButtonDown(0) && IsInputInRect(*startRect)) {
            break;
        }
        co_await engine::NextFrame{};
    }
    // A drop outside the target does not start the wait again: the next release on it counts.
    for (;;) {
        onlyThisBooster();
        if (engine::Input::GetMouseButtonUp(0) && IsInputInRect(*endRect)) {
            break;
        }
        co_await engine::NextFrame{};
    }
    mPrompt = {};
    // The frame of the drop passes before BoosterTutorial switches the other boosters and the
    // pieces back on.
    co_await engine::NextFrame{};
}

// --- text, finger and backdrop ---

engine::Routine TutorialSystem::DisplayAnimatedText(std::string line,
                                                    engine::Vector3 textPosition) {
    engine::Transform* parent = text ? text->GetTransform().Parent() : nullptr;
    // HideText switches this same parent off, so it has to be active again before the line can be
    // seen.
    if (parent) {
        parent->GetObject().SetActive(true);
    }
    if (text) {
        text->SetText(line);
    }
    if (parent) {
        // Ends a tween still running on the panel before the new slide begins, so that they do not
        // pull it two ways.
        engine::TweenManager::Default().Kill(parent);
    }
    if (textRect) {
        co_await engine::TransformTweens::MoveAnchored(*textRect, {textPosition.x, textPosition.y},
                                                       textAnimSpeed);
    }
}

void TutorialSystem::HideText() {
    if (engine::Transform* parent = text ? text->GetTransform().Parent() : nullptr) {
        parent->GetObject().SetActive(false);
    }
}

void TutorialSystem::AnimateFinger(engine::Vector3 start, engine::Vector3 end) {
    if (!fingerGuideRect) {
        return;
    }
    fingerGuideRect->GetObject().SetActive(true);
    // The earlier animation loops without end; left alive, it would go on moving the finger after
    // the new start position is set.
    engine::TweenManager::Default().Kill(fingerGuideRect);
    fingerGuideRect->SetPosition(start);
    // Each round restarts at the beginning instead of running backwards, so the finger shows just
    // the direction to swipe.
    engine::TransformTweens::Move(*fingerGuideRect, end, fingerAnimSpeed)
        .SetEase(engine::Ease::LINEAR)
        .SetLoops(-1, engine::LoopType::RESTART);
}

void TutorialSystem::StopFinger(bool hide) {
    if (!fingerGuideRect) {
        return;
    }
    engine::TweenManager::Default().Kill(fingerGuideRect);
    // When it is not hidden, the finger stays visible where the animation stopped.
    if (hide) {
        fingerGuideRect->GetObject().SetActive(false);
    }
}

void TutorialSystem::GreyOutScreen() {
    if (backdropImage) {
        backdropImage->GetObject().SetActive(true);
        backdropImage->SetFullScreen(true);
    }
}

// Holes are fractions of the screen, as ConvertToScreenPercentVector returns them. The areas are
// copied during the call, so a span over a caller's local array is enough.
void TutorialSystem::GreyOutScreen(std::span<const engine::Rect> clearAreas) {
    if (backdropImage) {
        backdropImage->GetObject().SetActive(true);
        backdropImage->SetFullScreen(false);
        backdropImage->SetHoles({clearAreas.begin(), clearAreas.end()});
        backdropImage->SetHoleCount(static_cast<int>(clearAreas.size()));
    }
}

void TutorialSystem::SetUIActive(bool active) {
    if (boardTutorialUI) {
        boardTutorialUI->SetActive(active);
    }
}

// Turns a world rectangle into position and size as fractions of the screen. On a screen of 1000
// by 2000, corners at (100, 400) and (300, 800) give x 0.1, y 0.2, width 0.2 and height 0.2.
engine::Rect TutorialSystem::ConvertToScreenPercentVector(const engine::RectTransform& rect) {
    const std::array<engine::Vector3, 4> corners = rect.WorldCorners();
    engine::Vector3 lowerLeft = corners[0];
    engine::Vector3 upperRight = corners[2];
    float viewportHeight = 1.0f;
    if (const engine::Canvas* canvas = OrbitUI::UIUtils::MainCanvas()) {
        // The UI's own way onto the screen: the grey backdrop covers the whole screen, so the
        // holes stay over their targets whatever part of it the cameras leave to a banner.
        lowerLeft = canvas->WorldToScreenPoint(lowerLeft);
        upperRight = canvas->WorldToScreenPoint(upperRight);
    } else if (const engine::Camera* camera = CameraWrapper::Main()) {
        lowerLeft = camera->WorldToScreenPoint(lowerLeft);
        upperRight = camera->WorldToScreenPoint(upperRight);
        // Without a canvas the fractions are taken of the camera's share of the height: 0.9 of
        // 2000 pixels makes the divisor 1800.
        viewportHeight = camera->ViewportRect().height;
    }
    const float w = static_cast<float>(engine::Screen::Width());
    const float h = viewportHeight * static_cast<float>(engine::Screen::Height());
    // Avoids dividing by zero when the screen has no size; the result is then an empty rectangle.
    if (w <= 0 || h <= 0) {
        return {};
    }
    return {lowerLeft.x / w, lowerLeft.y / h, (upperRight.x - lowerLeft.x) / w,
            (upperRight.y - lowerLeft.y) / h};
}

engine::RectTransform* TutorialSystem::GetPieceRect(int x, int y) const {
    // Both indices must be -1 to mean the whole screen. Otherwise the result is null when there is
    // no board or no piece at the cell, and callers have to allow for that.
    if (x == -1 && y == -1) {
        return fullScreenRect;
    }
    OrbitUI::Board* board = gameUI ? gameUI->board : nullptr;
    OrbitUI::Piece* piece = board ? board->GetPiece(x, y) : nullptr;
    return piece ? piece->GetRectTransform() : nullptr;
}

void TutorialSystem::SetPiecesInputActive(bool active) const {
    if (gameUI && gameUI->board) {
        gameUI->board->SetPiecesInputActive(active);
    }
}

void TutorialSystem::RestoreBoard() {
    // A stopped wait cannot clear its own prompt, so it is cleared here. Calling this twice does
    // no harm, which matters because StopTutorial and the Run it wakes both do so.
    mPrompt = {};
    StopFinger(true);
    if (engine::Image* indicator =
            boardTutorialUI ? boardTutorialUI->tapScreenGuideImage : nullptr) {
        engine::TweenManager::Default().Kill(&indicator->GetTransform());
        indicator->GetTransform().SetLocalScale(engine::Vector3::One());
        indicator->GetObject().SetActive(false);
    }
    SetPiecesInputActive(true);
    if (gameUI && gameUI->boosterContainer) {
        gameUI->boosterContainer->SetBoostersActive(true);
    }
}

void TutorialSystem::StopTutorial() {
    if (GameHost::Instance) {
        // Run lets one tutorial play at a time, so at most one of these names is expected to be
        // active; stopping all three saves finding out which.
        GameHost::Instance->StopRoutine("SwapTutorial");
        GameHost::Instance->StopRoutine("BoosterTutorial");
        GameHost::Instance->StopRoutine("BossTutorial");
    }
    // The runner that waited on the stopped routine finishes the tutorial: it is saved as seen
    // and the flags are cleared there.
    RestoreBoard();
    SetUIActive(false);
    isBoosterTutorialActive = false;
    SetInputActive(true);
}

// --- input tests ---

SwipeDirection TutorialSystem::GetSwipeDirection(engine::Vector2 startSwipe,
                                                 engine::Vector2 endSwipe) {
    engine::Vector2 d = endSwipe - startSwipe;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // Start and end can coincide, and the length is then 0 and must not be divided by.
    if (length > 0.0f) {
        d = d / length;
    }
    // The longer axis decides: a move of (30, -40) becomes (0.6, -0.8) and is DOWN. A tie goes to
    // the vertical test, and with no movement at all the result is DOWN.
    if (std::fabs(d.x) > std::fabs(d.y)) {
        return d.x > 0.0f ? SwipeDirection::RIGHT : SwipeDirection::LEFT;
    }
    return d.y > 0.0f ? SwipeDirection::UP : SwipeDirection::DOWN;
}

bool TutorialSystem::IsInRect(engine::Vector2 pos, const engine::RectTransform& rect) {
    // Corner 0 is the lower left and corner 2 the upper right, which holds for a rectangle that is
    // not rotated. A point exactly on an edge counts as outside.
    const std::array<engine::Vector3, 4> corners = rect.WorldCorners();
    return pos.x > corners[0].x && pos.x < corners[2].x && pos.y > corners[0].y &&
           pos.y < corners[2].y;
}

bool TutorialSystem::IsInputInRect(const engine::RectTransform& rect) {
    engine::Vector3 touch{};
    InputManager::GetTouchPosition(touch);
    // The vector stays zero when no touch was read, so zero stands for no input, and a touch at
    // exactly (0, 0) counts as none.
    return touch != engine::Vector3{} && IsInRect(touch.XY(), rect);
}

// --- fixed boards ---

bool TutorialSystem::SetBoard(const std::string& board) {
    const BoardDataArray data = BoardDataUtils::ParseTypesIntoBoardData(board);
    // Text that does not parse to a board is refused before anything changes, and the level keeps
    // its current pieces.
    if (data.IsEmpty() || !GameManager::Instance) {
        engine::DebugLog::LogWarning("TutorialSystem: not a board, kept the current one");
        return false;
    }
    auto* boardManager = GameManager::Instance->Get<BoardManager>(ManagerTypes::BOARD);
    if (!boardManager) {
        return false;
    }
    const BoardPacketList packets = boardManager->ChangeFullBoard(data);
    // The first packet must carry the new board, since its layout is passed on below; without it
    // the call reports failure.
    if (packets.empty() || !packets.front().Board()) {
        return false;
    }
    if (auto* ue =
            GameManager::Instance->Get<UserExperienceManager>(ManagerTypes::USER_EXPERIENCE)) {
        // The user experience manager is given the layout from the packet, so that it works on the
        // same board as the board manager.
        ue->ReplaceBoard(packets.front().Board()->mTypeLayoutArray);
    }
    // BossTutorial relies on this result to decide whether the cage has to follow the new board.
    return true;
}

void TutorialSystem::SetInputActive(bool active) {
    if (GameHost::Instance) {
        GameHost::Instance->SetInputActive(active);
    }
}
