// The game played from the keyboard, through the presses and drags a finger would make.

#include "BoardSearch.h"
#include "KeyTaps.h"
#include "ScenarioGame.h"
#include "Shots.h"

#include "content/PlatformViews.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/input/InputState.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "level/LevelManager.h"
#include "platform/StoreReview.h"
#include "presentation/BoosterContainer.h"
#include "presentation/Piece.h"
#include "shell/KeyboardPlay.h"
#include "stage/GameUI.h"
#include "ui/OrbitButton.h"
#include "ui/OrbitWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

using engine::Key;
using scenario::ScenarioGame;

namespace {

void Tap(ScenarioGame& game, Key key) {
    scenario::TapKey(game, key);
}

void CursorTo(ScenarioGame& game, int column, int row) {
    const KeyboardPlay& keys = *KeyboardPlay::Instance;
    for (int i = 0; i < 14 && (keys.CursorColumn() != column || keys.CursorRow() != row); ++i) {
        if (keys.CursorColumn() != column) {
            Tap(game, keys.CursorColumn() < column ? Key::Right : Key::Left);
        } else {
            Tap(game, keys.CursorRow() < row ? Key::Up : Key::Down);
        }
    }
    ASSERT_EQ(keys.CursorColumn(), column);
    ASSERT_EQ(keys.CursorRow(), row);
}

Key Towards(const scenario::Cell& from, const scenario::Cell& to) {
    return to.column > from.column   ? Key::Right
           : to.column < from.column ? Key::Left
           : to.row > from.row       ? Key::Up
                                     : Key::Down;
}

struct Outcome {
    scenario::TypeGrid board;
    int score = 0;
    int movesLeft = 0;
};

Outcome After(ScenarioGame& game) {
    EXPECT_TRUE(game.RunUntilIdle());
    return {scenario::ModelTypes(game), game.Level().GetScore(), game.Level().GetMovesLeft()};
}

} // namespace

TEST(KeyboardPlay, ASwapByKeysPlaysAsTheSameSwipeOfAFinger) {
    Outcome byKeys, byFinger;
    scenario::SwipeChoice swipe;
    {
        ScenarioGame game;
        ASSERT_TRUE(game.RunUntilPlaying());
        const auto found = scenario::FindMatchingSwipe(scenario::ModelTypes(game));
        ASSERT_TRUE(found);
        swipe = *found;
        CursorTo(game, swipe.from.column, swipe.from.row);
        Tap(game, Key::Return);
        EXPECT_TRUE(KeyboardPlay::Instance->HoldingPiece());
        // Picked up as a finger presses it: its possible partners light up.
        EXPECT_TRUE(
            game.PieceAt(swipe.from.column, swipe.from.row)->highlight->GetObject().ActiveSelf());
        Tap(game, Towards(swipe.from, swipe.to));
        EXPECT_FALSE(KeyboardPlay::Instance->HoldingPiece());
        EXPECT_EQ(KeyboardPlay::Instance->CursorColumn(), swipe.to.column);
        EXPECT_EQ(KeyboardPlay::Instance->CursorRow(), swipe.to.row);
        byKeys = After(game);
    }
    {
        ScenarioGame game;
        ASSERT_TRUE(game.RunUntilPlaying());
        game.Swipe(swipe.from.column, swipe.from.row, swipe.to.column, swipe.to.row);
        byFinger = After(game);
    }
    EXPECT_EQ(byKeys.board, byFinger.board);
    EXPECT_EQ(byKeys.score, byFinger.score);
    EXPECT_EQ(byKeys.movesLeft, byFinger.movesLeft);
    EXPECT_GT(byKeys.score, 0);
}

TEST(KeyboardPlay, PuttingBackAPieceOrABoosterCostsNothingAndABoosterDropsOnTheCursor) {
    ScenarioGame::Options options;
    options.store->SetInt("booster0", 2);
    ScenarioGame game(options);
    ASSERT_TRUE(game.RunUntilPlaying());
    const OrbitUI::Booster* booster = game.Scene().ui->boosterContainer->Find(0);
    ASSERT_NE(booster, nullptr);
    const int moves = game.Level().GetMovesLeft();
    const scenario::TypeGrid before = scenario::ModelTypes(game);

    // Picked up and put back: with Escape, and with Enter again; Escape alone does nothing.
    for (const Key putBack : {Key::Escape, Key::Return}) {
        Tap(game, Key::Return);
        ASSERT_TRUE(KeyboardPlay::Instance->HoldingPiece());
        Tap(game, putBack);
        EXPECT_FALSE(KeyboardPlay::Instance->HoldingPiece());
    }
    Tap(game, Key::Escape);
    // A booster taken from the tray and put back.
    Tap(game, Key::Digit1);
    EXPECT_TRUE(KeyboardPlay::Instance->HoldingBooster());
    Tap(game, Key::Left);
    Tap(game, Key::Escape);
    EXPECT_FALSE(KeyboardPlay::Instance->HoldingBooster());
    ASSERT_TRUE(game.RunUntilIdle());
    EXPECT_EQ(booster->count, 2);
    EXPECT_EQ(game.Level().GetMovesLeft(), moves);
    EXPECT_EQ(scenario::ModelTypes(game), before);

    // Carried to the bottom row and dropped: the row booster clears it and is used up once.
    Tap(game, Key::Digit1);
    CursorTo(game, 2, 0);
    Tap(game, Key::Return);
    ASSERT_TRUE(game.RunUntilIdle());
    EXPECT_EQ(booster->count, 1);
    EXPECT_NE(scenario::ModelTypes(game), before);
    // Keys that name an empty tray slot pick nothing up.
    Tap(game, Key::Digit3);
    EXPECT_FALSE(KeyboardPlay::Instance->HoldingBooster());
}

TEST(KeyboardPlay, TabMovesTheFocusInAWindowEnterPressesItAndEscapeClosesTheSettings) {
    ScenarioGame game;
    ASSERT_TRUE(game.RunUntilPlaying());
    OrbitUI::SettingsWindow* settings = game.Scene().ui->settingsWindow;
    ASSERT_NE(settings, nullptr);
    // From the board, Tab reaches the settings button and Enter opens the window.
    Tap(game, Key::Tab);
    Tap(game, Key::Return);
    game.Frames(60);
    ASSERT_TRUE(settings->IsOpen());
    // The window's first control shows the focus before any other key.
    EXPECT_NE(KeyboardPlay::Instance->Focused(), nullptr);
    Tap(game, Key::Tab);
    // Tab walks every control of the window once and comes back to where it started.
    std::vector<const engine::Selectable*> seen;
    for (int i = 0; i < 8; ++i) {
        const engine::Selectable* focused = KeyboardPlay::Instance->Focused();
        ASSERT_NE(focused, nullptr);
        if (!seen.empty() && focused == seen.front()) {
            break;
        }
        seen.push_back(focused);
        Tap(game, Key::Tab);
    }
    EXPECT_GE(seen.size(), 3u) << "close, the two switches and the rating button at least";
    // Enter on the music switch flips it, as a press of a finger does.
    engine::Toggle* music = settings->toggleMusic->toggle;
    for (int i = 0; i < 8 && KeyboardPlay::Instance->Focused() != music; ++i) {
        Tap(game, Key::Tab);
    }
    ASSERT_EQ(KeyboardPlay::Instance->Focused(), music);
    const bool wasOn = music->IsOn();
    Tap(game, Key::Return);
    EXPECT_NE(music->IsOn(), wasOn);
    EXPECT_TRUE(settings->IsOpen());
    Tap(game, Key::Escape);
    EXPECT_FALSE(settings->IsOpen());
}

TEST(KeyboardPlay, TheStoreReviewDialogTakesTheKeysOverTheSettingsAndEscapeAnswersLater) {
    ScenarioGame game;
    ASSERT_TRUE(game.RunUntilPlaying());
    OrbitUI::SettingsWindow* settings = game.Scene().ui->settingsWindow;
    const content::ReviewDialogView& dialog = *game.Scene().review;
    const std::vector<const engine::Selectable*> buttons = {dialog.rate, dialog.feedback,
                                                            dialog.later, dialog.refuse};
    settings->Show();
    game.Frames(60);
    // Enter on the rating button brings the dialog up over the window.
    Tap(game, Key::Tab);
    for (int i = 0; i < 8 && KeyboardPlay::Instance->Focused() != settings->ratingButton; ++i) {
        Tap(game, Key::Tab);
    }
    ASSERT_EQ(KeyboardPlay::Instance->Focused(), settings->ratingButton);
    Tap(game, Key::Return);
    game.Frames(2);
    ASSERT_TRUE(dialog.IsShowing());
    EXPECT_EQ(KeyboardPlay::Instance->Focused(), dialog.rate) << "focused as it opens";
    // Tab walks the dialog's four buttons only, in order.
    Tap(game, Key::Tab);
    std::vector<const engine::Selectable*> walked;
    for (int i = 0; i < 4; ++i) {
        walked.push_back(KeyboardPlay::Instance->Focused());
        Tap(game, Key::Tab);
    }
    EXPECT_EQ(walked, (std::vector<const engine::Selectable*>{dialog.feedback, dialog.later,
                                                              dialog.refuse, dialog.rate}));
    // The settings' request is answered; the next two are the test's own, to read the answers.
    platform::DialogStoreReview::Dialog().Answer(platform::ReviewAnswer::POSTPONE);
    game.Frames(2);
    // Escape answers "later", Enter the focused button; the settings stay open, their focus
    // where it was.
    std::optional<platform::ReviewAnswer> answer;
    for (const auto& [key, want] : {std::pair{Key::Escape, platform::ReviewAnswer::POSTPONE},
                                    std::pair{Key::Return, platform::ReviewAnswer::REFUSE}}) {
        answer.reset();
        platform::DialogStoreReview::Dialog().RequestReview(
            [&answer](platform::ReviewAnswer a) { answer = a; });
        game.Frames(2);
        ASSERT_TRUE(dialog.IsShowing());
        if (key == Key::Return) {
            // Up from the first button wraps round to the last.
            Tap(game, Key::Up);
            Tap(game, Key::Up);
            ASSERT_EQ(KeyboardPlay::Instance->Focused(), dialog.refuse);
        }
        Tap(game, key);
        game.Frames(2);
        EXPECT_FALSE(dialog.IsShowing());
        EXPECT_EQ(answer, want);
        EXPECT_TRUE(settings->IsOpen());
        EXPECT_EQ(std::find(buttons.begin(), buttons.end(), KeyboardPlay::Instance->Focused()),
                  buttons.end());
    }
    EXPECT_EQ(KeyboardPlay::Instance->Focused(), settings->ratingButton);
    Tap(game, Key::Escape);
    EXPECT_FALSE(settings->IsOpen());
}

TEST(KeyboardPlayShots, CursorHeldPieceAndFocusedSwitch) {
    const std::optional<std::filesystem::path> shots = scenario::ShotDir();
    if (!shots) {
        GTEST_SKIP() << "set ORBIT_SHOT_DIR to write the pictures";
    }
    const std::filesystem::path& dir = *shots;
    ScenarioGame::Options options = scenario::ShotOptions();
    options.store->SetInt("booster0", 2);
    ScenarioGame game(options);
    ASSERT_TRUE(game.RunUntilPlaying());
    CursorTo(game, 2, 4);
    ASSERT_TRUE(scenario::Capture(game, dir / "keys-cursor.png"));
    Tap(game, Key::Return);
    ASSERT_TRUE(scenario::Capture(game, dir / "keys-held-piece.png"));
    Tap(game, Key::Escape);
    Tap(game, Key::Digit1);
    Tap(game, Key::Up);
    game.Frames(10);
    ASSERT_TRUE(scenario::Capture(game, dir / "keys-held-booster.png"));
    Tap(game, Key::Escape);
    game.Scene().ui->settingsWindow->Show();
    game.Frames(30);
    Tap(game, Key::Tab);
    game.Frames(5);
    ASSERT_TRUE(scenario::Capture(game, dir / "keys-settings-focus.png"));
    platform::DialogStoreReview::Dialog().RequestReview(nullptr);
    game.Frames(2);
    Tap(game, Key::Tab);
    game.Frames(5);
    ASSERT_TRUE(scenario::Capture(game, dir / "keys-review-focus.png"));
}
