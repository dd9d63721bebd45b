// The start-up with the main menu on: the start button waits for the board, and a first launch
// opens its save no earlier than 7 s after launch however early start is pressed.

#include "ScenarioGame.h"

#include "engine/DebugLog.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "input/UserExperienceManagerNormal.h"
#include "presentation/Board.h"
#include "presentation/OrbitGridType.h"
#include "save/PlayerSaveState.h"
#include "shell/OrbitAPI.h"
#include "shell/SplashScreenManager.h"
#include "stage/GameUI.h"
#include "ui/OrbitWindow.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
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

TEST_F(MainMenuTest, TheSplashHopsPiecesOfAllButTheLastTypeThenFadesAndTakesThemAlong) {
    ScenarioGame game(options);
    SplashScreenManager* splash = game.Scene().ui->splashScreen;
    ASSERT_NE(splash, nullptr);
    ASSERT_TRUE(game.RunUntil([&] { return !splash->animals.empty(); }, 100));
    EXPECT_TRUE(game.Scene().ui->windowSplashScreen->IsOpen());
    ASSERT_EQ(splash->animals.size(), 100u);
    const std::string last =
        game.Scene().board->grid->normalGridTypes.back()->uiImage->SpriteName();
    std::set<std::string> shown;
    for (engine::SceneObject* animal : splash->animals) {
        shown.insert(animal->GetComponent<engine::Image>()->SpriteName());
        EXPECT_TRUE(engine::TweenManager::Default().IsTweening(&animal->GetTransform()));
    }
    EXPECT_EQ(shown.count(last), 0u);
    EXPECT_GE(shown.size(), 4u);
    // Five seconds on screen, one to fade; the start-up does not wait for it.
    game.RunUntilSecond(5.9);
    EXPECT_TRUE(game.Scene().ui->windowSplashScreen->IsOpen());
    game.RunUntilSecond(6.3);
    EXPECT_FALSE(game.Scene().ui->windowSplashScreen->IsOpen());
    EXPECT_TRUE(splash->animals.empty());
}

TEST_F(MainMenuTest, StartUpStepsComeInOrderAndStartIsNeverPressableBeforeTheBoard) {
    ScenarioGame game(options);
    // The first frame at which each step is seen done.
    enum Step { MENU, UI_BUILT, BOARD_READY, PRESSABLE, PULSING, FRONT_END, GAME, LOOP, STEPS };
    std::array<long, STEPS> at;
    at.fill(-1);
    const auto seen = [&](Step step, bool done, long frame) {
        if (done && at[step] < 0) {
            at[step] = frame;
        }
    };
    bool pressedAt = false;
    for (long frame = 0; frame < 1500 && at[LOOP] < 0; ++frame) {
        OrbitUI::MainMenuWindow* menu = game.Menu();
        const bool pressable = menu->buttonStart->Interactable();
        EXPECT_FALSE(pressable && !UserExperienceManagerNormal::IsBoardReady) << frame;
        seen(MENU, menu->IsOpen() && game.Scene().ui->windowSplashScreen->IsOpen(), frame);
        seen(UI_BUILT, game.Api().uiBuildFactory != nullptr, frame);
        seen(BOARD_READY, UserExperienceManagerNormal::IsBoardReady, frame);
        seen(PRESSABLE, pressable, frame);
        seen(PULSING, Pulsing(*menu->buttonStart), frame);
        seen(FRONT_END, engine::DebugLog::Contains("savegame-: setting up frontend"), frame);
        seen(GAME, engine::DebugLog::Contains("savegame-: setting up game"), frame);
        seen(LOOP, game.Api().IsMainLoopRunning(), frame);
        if (at[PULSING] >= 0 && !pressedAt) {
            pressedAt = true;
            game.Tap(menu->buttonStart->GetObject());
            continue;
        }
        game.Frames(1);
    }
    for (int step = 0; step < STEPS; ++step) {
        ASSERT_GE(at[step], 0) << "step " << step << " never came";
        if (step > 0) {
            EXPECT_LE(at[step - 1], at[step]) << "step " << step;
        }
    }
    // The front end waits for the start press and, on a first launch, for the save.
    EXPECT_LT(at[PRESSABLE], at[FRONT_END]);
    EXPECT_TRUE(engine::DebugLog::Contains("savegame-: 3 waiting "));
}
