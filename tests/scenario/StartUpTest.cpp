// Launch to the first playable level with the main menu off, on a first and on a later launch.

#include "BoardSearch.h"
#include "ScenarioGame.h"

#include "debug/DebugSettingsManager.h"
#include "engine/DebugLog.h"
#include "engine/Screen.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "level/LevelManager.h"
#include "presentation/Piece.h"
#include "progress/PlayerProgress.h"
#include "save/PlayerSaveState.h"
#include "shell/OrbitAPI.h"
#include "stage/GameUI.h"
#include "ui/OrbitWindow.h"
#include "ui/UIBuildFactory.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using scenario::ScenarioGame;

namespace {

/// Index of the first log line starting with `start`, from `from` on.
std::optional<size_t> LineStarting(const std::vector<std::string>& lines, const std::string& start,
                                   size_t from = 0) {
    // The text may stand anywhere in a line, so whatever is logged before it does not matter.
    for (size_t i = from; i < lines.size(); ++i) {
        if (lines[i].find(start) != std::string::npos) {
            // The index returned can be handed back as `from`, which is how the tests check that
            // one line was logged after another. The search includes `from` itself.
            return i;
        }
    }
    // Also the answer when `from` is at or past the end, as the loop then never runs.
    return std::nullopt;
}

/// The number after "<tag> time " in the line that opened the save.
double SaveOpenedAt(const std::vector<std::string>& lines) {
    // Gives -1 when the line was not logged, a value no real start-up time can have, so a lower
    // bound of 0 tells the two apart.
    const std::optional<size_t> at = LineStarting(lines, "savegame-: TI11 time ");
    if (!at) {
        return -1.0;
    }
    const std::string& line = lines[*at];
    // Adding 5 steps over "time " to the first digit, and stod stops at the first character that
    // is not part of the number: "TI11 time 0.42 s" gives 0.42. With no number there, stod throws
    // and the test fails.
    return std::stod(line.substr(line.find("time ") + 5));
}

class StartUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The log is shared by the whole process. The ring must be large enough to still hold the
        // first start-up lines once play begins, and it is emptied so that lines of an earlier
        // test cannot match.
        engine::DebugLog::SetRingCapacity(20000);
        engine::DebugLog::ClearRing();
    }
    // Games built from the same options share its store, which is what makes a second launch a
    // later one.
    ScenarioGame::Options options;
};

} // namespace

TEST_F(StartUpTest, WithNoMenuEvenAFirstLaunchStartsAsSoonAsTheBoardIsReady) {
    {
        // The inner scope ends the first game before the second is built on the same store.
        ScenarioGame game(options);
        ASSERT_TRUE(game.RunUntilPlaying());
        const std::vector<std::string> lines = engine::DebugLog::Lines();
        // The player signs in and the cloud is read before the wait for it ends.
        const std::optional<size_t> login = LineStarting(lines, "User logged in successfully.");
        // Each index must exist before it is dereferenced as the start of the next search, hence
        // ASSERT here and EXPECT where nothing follows on from the result.
        ASSERT_TRUE(login);
        EXPECT_TRUE(LineStarting(
            lines, "savegame-: OnLoad1: worked. result __ byte array length: 0", *login));
        const std::optional<size_t> waiting = LineStarting(lines, "savegame-: 1 waiting 3, ");
        ASSERT_TRUE(waiting);
        const std::optional<size_t> elapsed =
            LineStarting(lines, "savegame-: 2 elapsed ", *waiting);
        ASSERT_TRUE(elapsed);
        // No start press to wait behind: the first run's hold does not apply.
        EXPECT_FALSE(LineStarting(lines, "savegame-: 3 waiting ", *elapsed));
        // Searching from the line found before proves the order: waiting, elapsed, frontend, then
        // game.
        const std::optional<size_t> frontend =
            LineStarting(lines, "savegame-: setting up frontend", *elapsed);
        ASSERT_TRUE(frontend);
        EXPECT_TRUE(LineStarting(lines, "savegame-: setting up game", *frontend));
        EXPECT_GT(SaveOpenedAt(lines), 0.0);
        EXPECT_LT(SaveOpenedAt(lines), 1.0);
        // The default of -1 separates a key that was never written from a stored value.
        EXPECT_EQ(PlayerSaveState::Preferences().GetInt(PlayerSaveState::FIRST_RUN_KEY, -1), 1);
        EXPECT_TRUE(game.Api().isMenuClosing);
        // Having no menu window at all is as good as having a closed one.
        if (OrbitUI::MainMenuWindow* menu = game.Scene().ui->windowMainMenu) {
            EXPECT_FALSE(menu->IsOpen());
        }
    }
    // Without this the first launch's waiting line would still be in the ring and fail the check
    // below.
    engine::DebugLog::ClearRing();
    ScenarioGame again(options);
    ASSERT_TRUE(again.RunUntilPlaying());
    const std::vector<std::string> lines = engine::DebugLog::Lines();
    // The first launch left its flag in the store, so this one opens the save with no wait.
    EXPECT_FALSE(LineStarting(lines, "savegame-: 1 waiting"));
    EXPECT_LT(SaveOpenedAt(lines), 1.0);
}

TEST_F(StartUpTest, TheAutomaticBuildHappensOnceAndAForcedOneAlways) {
    ScenarioGame game(options);
    ASSERT_TRUE(game.RunUntilPlaying());
    // Only the address is kept, to tell whether the same factory is still in place after each
    // call.
    OrbitUI::UIBuildFactory* first = game.Api().uiBuildFactory.get();
    ASSERT_NE(first, nullptr);
    // The launch has already built the UI, so an unforced call must leave that factory alone.
    game.Api().BuildUI(false);
    EXPECT_EQ(game.Api().uiBuildFactory.get(), first);
    game.Api().BuildUI(true);
    EXPECT_NE(game.Api().uiBuildFactory.get(), first);
    // A null pointer would also differ from `first`; this rules out a forced build that only
    // dropped the old factory.
    EXPECT_NE(game.Api().uiBuildFactory, nullptr);
}

TEST_F(StartUpTest, WithoutABannerTheProgressPanelSitsBelowTheNotchInReferencePixels) {
    // A half-size phone whose top 50 pixels are the notch: 100 pixels of the 1920 reference.
    options.width = 540;
    options.height = 960;
    // Ads are off so that no banner takes part in the panel's position.
    options.switches = [](DebugSettings& d) { d.ALLOW_ADS = false; };
    ScenarioGame game(options);
    // Set before the launch runs, so the layout already sees it. The area starts at y 0 at the
    // bottom and is 910 high, which leaves 960 - 910 = 50 pixels at the top, or 50 * 1920 / 960 =
    // 100 in reference pixels.
    engine::Screen::SetSafeArea({0, 0, 540, 910});
    ASSERT_TRUE(game.RunUntilPlaying());
    EXPECT_TRUE(engine::DebugLog::Contains("Notch size 100"));
    const engine::RectTransform* panel = game.Scene().progress->GetObject().GetRectTransform();
    ASSERT_NE(panel, nullptr);
    // Negative y is downwards, so the panel hangs 100 below its anchor.
    EXPECT_FLOAT_EQ(panel->AnchoredPosition().y, -100.0f);
}

TEST_F(StartUpTest, TheSaveAndPieceLabelSwitchesReachTheStoreAndThePieces) {
    // The two switches are set opposite to each other: the first pass saves and hides the labels,
    // the second shows the labels and does not save.
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        // Fresh options for each pass; a score saved by the first would otherwise still be in the
        // store for the second.
        ScenarioGame::Options switched;
        switched.switches = [on](DebugSettings& d) {
            d.SAVE_GAME_STATE = !on;
            d.PIECE_DEBUG_TYPE = on;
        };
        ScenarioGame game(switched);
        ASSERT_TRUE(game.RunUntilPlaying());
        const std::optional<scenario::SwipeChoice> swipe =
            scenario::FindMatchingSwipe(scenario::ModelTypes(game));
        // The swipe must make a match, as a swap that matches nothing scores nothing and would
        // leave the store check without meaning.
        ASSERT_TRUE(swipe.has_value());
        game.Swipe(swipe->from.column, swipe->from.row, swipe->to.column, swipe->to.row);
        ASSERT_TRUE(game.RunUntilIdle());
        // With saving off the score of the move never reaches the device's store.
        EXPECT_GT(game.Level().GetScore(), 0);
        EXPECT_EQ(switched.store->HasKey("score"), !on);
        const OrbitUI::Piece* piece = game.PieceAt(3, 3);
        ASSERT_NE(piece->debugLabel, nullptr);
        EXPECT_EQ(piece->debugLabel->GetObject().ActiveSelf(), on);
        if (on) {
            EXPECT_EQ(piece->debugLabel->GetText(), std::to_string(piece->imageType));
        }
    }
}
