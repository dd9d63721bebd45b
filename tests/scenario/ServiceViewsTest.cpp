// The phone services' views in the running game: toasts over the play, and the store-review
// dialog answering with the button the player taps while the board behind it takes no touch.

#include "BoardSearch.h"
#include "ScenarioGame.h"
#include "Shots.h"

#include "content/PlatformViews.h"
#include "content/ServiceConfig.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "level/LevelManager.h"
#include "platform/ServiceSettings.h"
#include "platform/StoreReview.h"
#include "platform/Toasts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using platform::ReviewAnswer;
using scenario::ScenarioGame;

namespace {

// Checks the service views from both ends: a request goes in through the platform's current toast
// or review service, and the result is read from the view in the game's scene. The tests run a
// frame or two after each request before they look at the view. Fast gives the options for the
// tests that check behaviour, while the picture test takes ShotOptions and is skipped without a
// folder to write to. The settings test instead compares what the scene installed with the
// configuration table.
ScenarioGame::Options Fast() {
    ScenarioGame::Options options;
    options.speed = 0;
    return options;
}

TEST(ServiceViewsTest, AToastShowsOverTheGameForItsTimeThenGoes) {
    ScenarioGame game(Fast());
    ASSERT_TRUE(game.RunUntilPlaying());
    const content::ToastStrip& strip = *game.Scene().toasts;
    EXPECT_FALSE(strip.IsShowing());
    platform::Toasts::Current().Show("Open save game failed: no network");
    game.Frames(1);
    ASSERT_TRUE(strip.IsShowing());
    EXPECT_EQ(strip.text->GetText(), "Open save game failed: no network");
    // The toast has to go by itself, with no tap, within 600 frames.
    ASSERT_TRUE(game.RunUntil([&] { return !strip.IsShowing(); }, 600));
}

TEST(ServiceViewsTest, EachButtonOfTheReviewDialogGivesItsAnswerOnce) {
    ScenarioGame game(Fast());
    ASSERT_TRUE(game.RunUntilPlaying());
    const content::ReviewDialogView& view = *game.Scene().review;
    // The buttons belong to the scene, so these pointers hold only while `game` lives.
    const std::vector<std::pair<engine::Button*, ReviewAnswer>> cases = {
        {view.rate, ReviewAnswer::RATE},
        {view.feedback, ReviewAnswer::FEEDBACK},
        {view.later, ReviewAnswer::POSTPONE},
        {view.refuse, ReviewAnswer::REFUSE},
    };
    for (const auto& [button, answer] : cases) {
        // A list, not a single value, so that a callback made twice shows up: two RATE entries do
        // not equal the one expected.
        std::vector<ReviewAnswer> answers;
        platform::StoreReview::Current().RequestReview(
            [&answers](ReviewAnswer a) { answers.push_back(a); });
        game.Frames(1);
        ASSERT_TRUE(view.IsShowing());

        // The dialog takes the touches meant for the board.
        const std::optional<scenario::SwipeChoice> swipe =
            scenario::FindMatchingSwipe(scenario::ModelTypes(game));
        // The swipe is known to make a match, so an unchanged move count means the touch was held
        // back, not that the move was a poor one.
        ASSERT_TRUE(swipe.has_value());
        const int moves = game.Level().GetMovesLeft();
        game.Swipe(swipe->from.column, swipe->from.row, swipe->to.column, swipe->to.row);
        game.Frames(30);
        EXPECT_EQ(game.Level().GetMovesLeft(), moves);

        game.Tap(button->GetObject());
        game.Frames(2);
        EXPECT_EQ(answers, std::vector<ReviewAnswer>{answer});
        EXPECT_FALSE(view.IsShowing());
    }
}

TEST(ServiceViewsTest, TheSceneInstallsTheConfiguredAddresses) {
    // Not used again, but it has to be built first: creating its scene is what installs the
    // settings read below.
    ScenarioGame game(Fast());
    const platform::ServiceSettings& settings = platform::ServiceSettings::Current();
    for (const content::ServiceConfigEntry& entry : content::ServiceConfigTable()) {
        // The field is a pointer to member, so the loop also covers rows added to the table later.
        EXPECT_EQ(settings.*entry.field, entry.defaultValue) << entry.name;
        EXPECT_FALSE((settings.*entry.field).empty()) << entry.name;
    }
    // A copy, so the edits below do not reach the settings in use.
    platform::ServiceSettings changed = settings;
    EXPECT_TRUE(content::SetServiceSetting(changed, "support-mail", "help@example.org"));
    EXPECT_EQ(changed.supportMail, "help@example.org");
    EXPECT_FALSE(content::SetServiceSetting(changed, "no-such-setting", "x"));
}

} // namespace

namespace {

TEST(ServiceViewsShotsTest, ToastAndReviewDialog) {
    const char* wanted = std::getenv("ORBIT_SHOT_DIR");
    if (!wanted) {
        GTEST_SKIP() << "set ORBIT_SHOT_DIR to write the pictures";
    }
    const std::filesystem::path dir(wanted);
    std::filesystem::create_directories(dir);
    ScenarioGame game(scenario::ShotOptions());
    ASSERT_TRUE(game.RunUntilPlaying());
    platform::Toasts::Current().Show("Save game data to cloud failed with error: disk full");
    game.Frames(2);
    ASSERT_TRUE(scenario::Capture(game, dir / "toast.png"));
    // No callback is needed, since nobody answers the dialog here.
    platform::StoreReview::Current().RequestReview(nullptr);
    game.Frames(2);
    ASSERT_TRUE(scenario::Capture(game, dir / "review-dialog.png"));
}

} // namespace
