// The start-up with the main menu on: the start button waits for the board, and a first launch
// opens its save no earlier than 7 s after launch however early start is pressed.

#include "ScenarioGame.h"

#include "control/UserExperienceManagerNormal.h"
#include "engine/DebugLog.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "presentation/Board.h"
#include "save/PlayerSaveState.h"
#include "shell/OrbitAPI.h"
#include "ui/OrbitWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using scenario::ScenarioGame;

namespace {

/// Real seconds at which the save was opened, from its log line; -1 when it was not.
double SaveOpenedAt() {
    for (const std::string& line : engine::DebugLog::Lines()) {
        const size_t at = line.find("savegame-: TI11 time ");
        if (at != std::string::npos) {
            return std::stod(line.substr(at + 21));
        }
    }
    return -1.0;
}

bool Pulsing(const engine::Button& button) {
    return engine::TweenManager::Default().IsTweening(&button.GetTransform());
}

class MainMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::DebugLog::SetRingCapacity(20000);
        engine::DebugLog::ClearRing();
        options.mainMenu = true;
    }
    /// Launches, waits for the start button, presses it at `pressAt` s and plays on to the level.
    double PressStartAt(double pressAt) {
        ScenarioGame game(options);
        // The menu shows, its start button switched off until the board is ready.
        EXPECT_TRUE(game.RunUntil([&] { return game.Menu()->IsOpen(); }, 100));
        EXPECT_FALSE(game.Menu()->buttonStart->Interactable());
        const bool ready =
            game.RunUntil([&] { return game.Menu()->buttonStart->Interactable(); }, 2000);
        EXPECT_TRUE(ready);
        EXPECT_TRUE(UserExperienceManagerNormal::IsBoardReady);
        game.RunUntilSecond(pressAt);
        game.Tap(game.Menu()->buttonStart->GetObject());
        EXPECT_TRUE(game.Api().isMenuClosing);
        EXPECT_TRUE(game.RunUntilPlaying(3000));
        EXPECT_FALSE(game.Menu()->IsOpen());
        return SaveOpenedAt();
    }
    ScenarioGame::Options options;
};

} // namespace

TEST_F(MainMenuTest, StartWaitsForTheBoardThenPulsesAndTheGameIsHiddenBehindTheMenu) {
    ScenarioGame game(options);
    // The menu shows 0.1 s in; the UI build and the board follow.
    game.Frames(10);
    ASSERT_NE(game.Menu(), nullptr);
    EXPECT_TRUE(game.Menu()->IsOpen());
    EXPECT_FALSE(game.Menu()->buttonStart->Interactable());
    // Pressing before the board is ready does nothing.
    game.Tap(game.Menu()->buttonStart->GetObject());
    EXPECT_FALSE(game.Api().isMenuClosing);

    ASSERT_TRUE(game.RunUntil([&] { return game.Menu()->buttonStart->Interactable(); }, 2000));
    EXPECT_TRUE(UserExperienceManagerNormal::IsBoardReady);
    game.Frames(30);
    EXPECT_TRUE(Pulsing(*game.Menu()->buttonStart));
    EXPECT_TRUE(game.Menu()->IsOpen());
    EXPECT_FALSE(game.Scene().board->GetObject().ActiveInHierarchy());
    // The start-up waits on the menu for as long as the player does.
    game.RunUntilSecond(20.0);
    EXPECT_LT(SaveOpenedAt(), 0.0);
    EXPECT_FALSE(game.Api().IsMainLoopRunning());
}

TEST_F(MainMenuTest, FirstLaunchOpensTheSaveAtSevenSecondsAndLaterLaunchesAtOnce) {
    const double first = PressStartAt(3.0);
    EXPECT_GE(first, 7.0);
    EXPECT_LT(first, 7.2);
    // A later launch on the same device opens it as soon as start is pressed.
    engine::DebugLog::ClearRing();
    const double later = PressStartAt(3.0);
    EXPECT_GE(later, 3.0);
    EXPECT_LT(later, 3.2);
}

TEST_F(MainMenuTest, AFirstLaunchPressedAfterSixSecondsAddsNoWait) {
    const double opened = PressStartAt(6.5);
    EXPECT_GE(opened, 6.5);
    EXPECT_LT(opened, 6.7);
}
