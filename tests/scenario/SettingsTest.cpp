// The settings window as a player uses it: the button that opens it, the music and sound
// switches that fade and are remembered, the rating entry, and the ways to close it.

#include "ScenarioGame.h"

#include "content/PlatformViews.h"
#include "engine/audio/AudioSource.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/input/InputState.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "level/LevelManager.h"
#include "platform/AddressOpener.h"
#include "platform/ServiceSettings.h"
#include "platform/StoreReview.h"
#include "presentation/GameEffects.h"
#include "save/PlayerSaveState.h"
#include "shell/OrbitAPI.h"
#include "shell/SettingsManager.h"
#include "stage/GameUI.h"
#include "ui/OrbitButton.h"
#include "ui/OrbitWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using scenario::ScenarioGame;

namespace {

// Works the settings window by taps and follows each choice through the switch on screen, the
// audio source and the saved preferences. Open comes before the taps on the window's controls.
// Fades are followed in engine seconds with RunSeconds, and a restart is a second game built from
// the same options and so the same store. Addresses the game would open are recorded in `opened`,
// which the fixture installs for the length of a test.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        options.speed = 0;
        platform::AddressOpener::Use(&opened);
    }
    // The opener in use points at a member of this fixture, so it must be taken out before the
    // fixture is destroyed.
    void TearDown() override { platform::AddressOpener::Use(nullptr); }

    static OrbitUI::SettingsWindow& Window(const ScenarioGame& game) {
        return *game.Scene().ui->settingsWindow;
    }
    static void Open(ScenarioGame& game) {
        game.Tap(game.Scene().ui->buttonShowSettings->GetObject());
        ASSERT_TRUE(Window(game).IsOpen());
    }
    static engine::AudioSource& Music(const ScenarioGame& game) {
        return *game.Scene().effects->musicAudio;
    }
    static engine::AudioSource& Effects(const ScenarioGame& game) {
        return *game.Scene().effects->effectsAudio;
    }
    static bool SwitchOn(const OrbitUI::OrbitButtonToggle* element) {
        return element->toggle->IsOn();
    }
    static void RunSeconds(ScenarioGame& game, double seconds) {
        // RunUntilSecond takes a point in time, so the current time is added. Calls follow on from
        // each other: 1.0 and then 1.2 seconds end 2.2 seconds after the start.
        game.RunUntilSecond(engine::Time::RealtimeSinceStartup() + seconds);
    }

    ScenarioGame::Options options;
    // Collects addresses for the whole test; a test with several rounds has to clear it between
    // them.
    platform::LoggedAddressOpener opened;
};

} // namespace

TEST_F(SettingsTest, AFirstLaunchHasBothSwitchesOnAndTheRatingButton) {
    ScenarioGame game(options);
    ASSERT_TRUE(game.RunUntilPlaying());
    const SettingsManager& settings = *game.Api().settingsManager;
    EXPECT_EQ(settings.musicVolume, 1.0f);
    EXPECT_EQ(settings.effectsVolume, 1.0f);
    EXPECT_TRUE(SwitchOn(Window(game).toggleMusic));
    EXPECT_TRUE(SwitchOn(Window(game).toggleSounds));
    EXPECT_FALSE(Music(game).Mute());
    EXPECT_FALSE(Window(game).IsOpen());
    Open(game);
    EXPECT_TRUE(Window(game).ratingButton->GetObject().ActiveInHierarchy());
}

TEST_F(SettingsTest, MusicOffFadesIsSavedAndStaysOffAfterARestart) {
    {
        ScenarioGame game(options);
        ASSERT_TRUE(game.RunUntilPlaying());
        Open(game);
        game.Tap(Window(game).toggleMusic->GetObject());
        // Muted at once, the volume fades to nothing over two seconds.
        EXPECT_TRUE(Music(game).Mute());
        EXPECT_FALSE(SwitchOn(Window(game).toggleMusic));
        RunSeconds(game, 1.0);
        // Halfway through a two-second fade an even drop would stand near 0.5. The wide band
        // leaves room for frame steps without accepting a fade that has not begun or is already
        // over.
        EXPECT_GT(Music(game).Volume(), 0.2f);
        EXPECT_LT(Music(game).Volume(), 0.8f);
        RunSeconds(game, 1.2);
        EXPECT_EQ(Music(game).Volume(), 0.0f);
        // The other source must keep its full volume, as the two switches are separate.
        EXPECT_EQ(Effects(game).Volume(), 1.0f);
        // The volumes are saved as text, so they are compared with "0" and "1" and not with
        // numbers.
        EXPECT_EQ(PlayerSaveState::Preferences().GetString("musicVol"), "0");
        EXPECT_EQ(PlayerSaveState::Preferences().GetString("effectVol"), "1");
    }
    ScenarioGame again(options);
    ASSERT_TRUE(again.RunUntilPlaying());
    // Longer than one fade, so a volume still moving after the start would have settled by now.
    RunSeconds(again, 2.1);
    EXPECT_TRUE(Music(again).Mute());
    EXPECT_EQ(Music(again).Volume(), 0.0f);
    EXPECT_FALSE(SwitchOn(Window(again).toggleMusic));
    EXPECT_TRUE(SwitchOn(Window(again).toggleSounds));
    EXPECT_FALSE(Effects(again).Mute());
}

TEST_F(SettingsTest, ASecondQuickPressFadesBackFromWhereTheFirstHadGot) {
    ScenarioGame game(options);
    ASSERT_TRUE(game.RunUntilPlaying());
    Open(game);
    game.Tap(Window(game).toggleSounds->GetObject());
    RunSeconds(game, 0.5);
    // Half a second into the fade the volume is somewhere between full and silent; this is the
    // level the second press has to start from.
    const float reached = Effects(game).Volume();
    EXPECT_LT(reached, 1.0f);
    EXPECT_GT(reached, 0.0f);
    game.Tap(Window(game).toggleSounds->GetObject());
    EXPECT_FALSE(Effects(game).Mute());
    game.Frames(2);
    // Rising again from where it was, never dropping first.
    EXPECT_GE(Effects(game).Volume(), reached);
    // Still below full after two frames, so the volume climbs back and does not jump.
    EXPECT_LT(Effects(game).Volume(), 1.0f);
    RunSeconds(game, 2.1);
    EXPECT_EQ(Effects(game).Volume(), 1.0f);
    EXPECT_EQ(PlayerSaveState::Preferences().GetString("effectVol"), "1");
}

TEST_F(SettingsTest, EscapeTheCloseControlAndAPressOutsideCloseItAndAPressOnThePanelDoesNot) {
    ScenarioGame game(options);
    ASSERT_TRUE(game.RunUntilPlaying());
    engine::SceneObject& window = Window(game).GetObject();
    const auto escape = [&] {
        // The press, the one-frame wait and the release are queued in the script; the frames run
        // below play them.
        game.Engine()
            .Headless()
            ->Script()
            .Press(engine::Key::Escape)
            .Wait(1)
            .Release(engine::Key::Escape);
        game.Frames(3);
    };
    const auto outside = [&] {
        // The dimmed screen near the top, well above the panel.
        game.PressAt({540, 1800});
        game.Release();
    };
    const auto closeControl = [&] { game.Tap(*window.FindChild("Panel/Close")); };
    // Each lambda has a type of its own, so std::function is needed to hold the three in one list.
    for (const std::function<void()>& close :
         std::vector<std::function<void()>>{escape, outside, closeControl}) {
        Open(game);
        // The window has to survive this tap, so that its closing below can be put down to the way
        // being tried.
        game.Tap(*window.FindChild("Panel/Title"));
        EXPECT_TRUE(Window(game).IsOpen());
        close();
        EXPECT_FALSE(Window(game).IsOpen());
    }
    // On the board Escape changes nothing.
    const int moves = game.Level().GetMovesLeft();
    // With no window open, the same key must neither cost a move nor leave the input switched off.
    escape();
    EXPECT_FALSE(Window(game).IsOpen());
    EXPECT_EQ(game.Level().GetMovesLeft(), moves);
    EXPECT_TRUE(game.InputOn());
}

TEST_F(SettingsTest, TheRatingButtonAsksForAReviewAndRateOrFeedbackOpenTheirAddresses) {
    ScenarioGame game(options);
    ASSERT_TRUE(game.RunUntilPlaying());
    const content::ReviewDialogView& dialog = *game.Scene().review;
    const platform::ServiceSettings& services = platform::ServiceSettings::Current();
    // An empty `opens` means that the answer must open no address at all.
    struct Case {
        engine::Button* answer;
        std::string opens;
    };
    // The expected addresses are built from the settings in use, so a change of configuration does
    // not break the test. In the mail subject %20 stands for a space.
    const Case cases[] = {
        {dialog.rate, services.storePage},
        {dialog.feedback,
         "mailto:" + services.supportMail + "?subject=Issue%20with%20Orbit%20Garden&body="},
        {dialog.later, ""},
        {dialog.refuse, ""},
    };
    for (const Case& c : cases) {
        // Without this the address from the round before would still be listed, and the check for
        // exactly one would fail.
        opened.opened.clear();
        Open(game);
        game.Tap(Window(game).ratingButton->GetObject());
        game.Frames(1);
        ASSERT_TRUE(dialog.IsShowing());
        game.Tap(c.answer->GetObject());
        game.Frames(2);
        if (c.opens.empty()) {
            EXPECT_TRUE(opened.opened.empty());
        } else {
            EXPECT_EQ(opened.opened, std::vector<std::string>{c.opens});
        }
        // The next round's Open has to start from a closed window.
        Window(game).Close();
    }
}

TEST_F(SettingsTest, APlayerWhoRatedHasNoRatingButton) {
    // Stored before the game is built, so that it is already there when the game starts.
    options.store->SetString("rated", "y");
    ScenarioGame game(options);
    ASSERT_TRUE(game.RunUntilPlaying());
    Open(game);
    EXPECT_FALSE(Window(game).ratingButton->GetObject().ActiveInHierarchy());
}
