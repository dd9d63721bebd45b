// The prize wheel as a player meets it: opened from the button beside the tray, spun with a
// finger, one prize a calendar day, and the day remembered across a restart.

#include "BoardSearch.h"
#include "KeyTaps.h"
#include "ScenarioGame.h"
#include "Shots.h"

#include "engine/headless/HeadlessBackend.h"
#include "engine/headless/ScriptedInput.h"
#include "engine/input/InputState.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "level/LevelManager.h"
#include "presentation/BoosterContainer.h"
#include "progress/MathUtil.h"
#include "progress/PrizeWheel.h"
#include "progress/SpinnyPhysics.h"
#include "progress/SpinnyWheel.h"
#include "save/GameSave.h"
#include "save/PlayerSaveState.h"
#include "save/PrizeWheelSaveState.h"
#include "shell/KeyboardPlay.h"
#include "stage/GameUI.h"
#include "ui/OrbitButton.h"
#include "ui/OrbitWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numeric>
#include <optional>

using scenario::ScenarioGame;

namespace {

// Plays the prize wheel inside a running game and compares what the player holds before and after.
// The usual path is Open, then a Flick or a slow Turn, then RunUntilStopped, after which Held is
// compared with With(before, prize) for the selected slice. The fixture supplies the calendar day
// through PrizeWheel::sToday, so a test moves to another day by changing `today`. Games built from
// the same options share one preference store, which is how a restart is played; a new store
// stands for a new player. A game has to reach RunUntilPlaying before Open taps the wheel's
// button.
constexpr int DAY = 20261226;
constexpr int NEXT_DAY = 20261227;
/// Fixed steps of a locked spin run to about eleven seconds; this leaves room.
constexpr int SPIN_FRAMES = 3000;

class PrizeWheelTest : public ::testing::Test {
protected:
    void SetUp() override {
        options.speed = 0;
        // The lambda reads `today` at each call, so a change made halfway through a test counts
        // from the next time the day is asked for.
        PrizeWheel::sToday = [this] { return today; };
    }
    // The lambda holds this fixture's address, so it has to be gone before the fixture is
    // destroyed.
    void TearDown() override { PrizeWheel::sToday = nullptr; }

    // The cast is not checked at run time: it relies on the scene having put a PrizeWheel in this
    // field.
    static PrizeWheel& Window(const ScenarioGame& game) {
        return *static_cast<PrizeWheel*>(game.Scene().ui->windowPrizeWheel);
    }
    static SpinnyPhysics& Physics(const ScenarioGame& game) { return *Window(game).physics; }
    // ASSERT_TRUE needs a function returning void, and on failure it leaves this helper only; the
    // calling test carries on.
    static void Open(ScenarioGame& game) {
        game.Tap(game.Scene().ui->buttonMiniGame->GetObject());
        ASSERT_TRUE(Window(game).IsOpen());
        // The wheel lays itself out on its first frames.
        game.Frames(2);
    }
    /// A point on the wheel: `angle` radians from the right, `reach` of the radius out.
    static engine::Vector2 OnWheel(const ScenarioGame& game, float angle, float reach = 0.6f) {
        const engine::SceneObject& area = Physics(game).GetObject();
        const engine::Vector2 centre = ScenarioGame::MiddleOf(area);
        const auto corners = area.GetRectTransform()->WorldCorners();
        // Half the edge between the first two corners, so the area is taken to be square. With a
        // radius of 200 and the default reach of 0.6 the finger lands 120 from the centre, well
        // inside the rim.
        const float radius = (corners[1] - corners[0]).Magnitude() / 2;
        return centre + engine::Vector2{std::cos(angle), std::sin(angle)} * (radius * reach);
    }
    /// Down on the wheel, round it by `step` radians a frame for `frames` frames, then up.
    static void Turn(ScenarioGame& game, float step, int frames) {
        float angle = 0;
        game.PressAt(OnWheel(game, angle));
        for (int i = 0; i < frames; ++i) {
            // The angle grows before the drag, so the finger ends at step times frames: 0.7 over 4
            // frames ends at 2.8 radians, about 160 degrees from where it went down.
            angle += step;
            game.DragToPoint(OnWheel(game, angle), 1);
        }
        game.Release();
    }
    /// A flick of 40 degrees a frame: far above the lock's speed.
    static void Flick(ScenarioGame& game) { Turn(game, 0.7f, 4); }
    // Gives false when SPIN_FRAMES run out first. A wheel already at rest meets the condition too,
    // so a true result does not prove that a spin took place; the flick tests check the lock
    // beforehand.
    static bool RunUntilStopped(ScenarioGame& game) {
        return game.RunUntil(
            [&] {
                const SpinnyPhysics& physics = Physics(game);
                // The lock must be over as well as the speed low, and fabs makes the speed check
                // hold for both turning directions.
                return !physics.isSpinLockActive && physics.IsFree() &&
                       std::fabs(physics.angularVelocity) < SpinnyPhysics::STOPPED_SPEED;
            },
            SPIN_FRAMES);
    }

    /// What the player holds: the three booster counts and the score.
    struct Holdings {
        // Indexed by booster type, the same number a BOOSTER prize carries in its amount.
        std::array<int, 3> boosters{};
        int score = 0;
        // Comparing all four numbers at once also catches a prize that changed something it should
        // have left alone.
        bool operator==(const Holdings&) const = default;
    };
    // The result is a copy, so it keeps the old numbers while the game runs on.
    static Holdings Held(const ScenarioGame& game) {
        Holdings held;
        for (int type = 0; type < 3; ++type) {
            const OrbitUI::Booster* booster = game.Scene().boosters->Find(type);
            // A type with no booster on the scene counts as zero instead of being dereferenced.
            held.boosters[type] = booster ? booster->count : 0;
        }
        held.score = game.Level().GetScore();
        return held;
    }
    /// The holdings with one prize added.
    static Holdings With(Holdings held, const WheelPrize& prize) {
        // For a booster the amount names the type and one is added: amount 2 raises boosters[2] by
        // one. For the other kind it is points: amount 150 raises the score by 150. A booster
        // amount must stay within 0 to 2, as the array index is not checked.
        if (prize.kind == WheelPrize::Kind::BOOSTER) {
            ++held.boosters[prize.amount];
        } else {
            held.score += prize.amount;
        }
        return held;
    }

    // Kept in the fixture so that it outlives each game of a test; the store and cloud it points
    // to can be filled before a game starts.
    ScenarioGame::Options options;
    int today = DAY;
};

} // namespace

TEST(WheelMath, RepeatIntervalFoldsIntoItsIntervalAndRefusesAnEmptyOne) {
    struct Case {
        float min, max, t, expected;
    };
    // Each value is moved by whole widths of the interval. In the second case the width is pi, so
    // 2.0 becomes about -1.14; -90 in 0 to 360 becomes 270. The last case shows that the upper end
    // is excluded: 360 comes back as 0.
    for (const Case& c : {Case{-MathUtil::HALF_PI, MathUtil::HALF_PI, 0.5f, 0.5f},
                          Case{-MathUtil::HALF_PI, MathUtil::HALF_PI, 2.0f, 2.0f - 3.1415927f},
                          Case{-3.1415927f, 3.1415927f, -4.0f, -4.0f + MathUtil::TWO_PI},
                          Case{0, 360, -90, 270}, Case{0, 360, 360, 0}}) {
        EXPECT_NEAR(MathUtil::RepeatInterval(c.min, c.max, c.t), c.expected, 1e-5f)
            << c.min << " " << c.max << " " << c.t;
    }
    // A negative input has to come out positive, about 5.78 here, where std::fmod would keep the
    // sign and give -0.5.
    EXPECT_NEAR(MathUtil::PeriodicMod(-0.5f, MathUtil::TWO_PI), MathUtil::TWO_PI - 0.5f, 1e-5f);
    // One range has no width and the other is reversed; both must be refused.
    for (const auto& [min, max] : {std::pair{1.0f, 1.0f}, std::pair{2.0f, 1.0f}}) {
        // A try block instead of EXPECT_THROW, because the message is compared as well. Reaching
        // ADD_FAILURE means that nothing was thrown.
        try {
            MathUtil::RepeatInterval(min, max, 0.5f);
            ADD_FAILURE() << "no error for [" << min << ", " << max << ")";
        } catch (const std::domain_error& error) {
            EXPECT_STREQ(error.what(), "Max must be greater than min, dumbass.");
        }
    }
}

TEST_F(PrizeWheelTest, EightEqualSlicesWithAPegOnEveryBoundaryAndSharesThatMakeTheCircle) {
    ScenarioGame game(options);
    ASSERT_TRUE(game.RunUntilPlaying());
    Open(game);
    SpinnyWheel& wheel = *Window(game).wheel;
    // The sizes are asserted, not just expected, because the loop below indexes both lists up to
    // 7.
    ASSERT_EQ(wheel.sliceRotations.size(), 8u);
    ASSERT_EQ(wheel.pegObjects.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_NEAR(wheel.sliceRotations[i].z, 45.0f * i, 1e-3f);
        const engine::Vector3 peg = wheel.pegObjects[i]->GetTransform().LocalPosition();
        // atan2 answers between -180 and 180, so the expected angle is folded into the same range:
        // peg 6 stands at 270 degrees and is expected at -90.
        EXPECT_NEAR(std::atan2(peg.y, peg.x) * SpinnyWheel::RAD_TO_DEG,
                    MathUtil::RepeatInterval(-180, 180, 45.0f * i), 1e-2f);
    }
    // Sevenths do not add up in floats: the last slice takes the rest.
    wheel.SetEqualSlices(7);
    // An exact comparison on purpose. The 0.0f start value keeps the sum in float; an int 0 would
    // cut each partial sum down to a whole number.
    EXPECT_EQ(std::accumulate(wheel.slicePercents.begin(), wheel.slicePercents.end(), 0.0f), 1.0f);
    // The wheel had eight slices until now, so seven objects show that the old ones do not linger
    // in the list.
    EXPECT_EQ(wheel.sliceObjects.size(), 7u);
}

TEST_F(PrizeWheelTest, ASlowTurnNeverLocksSelectsNothingAndGivesNothing) {
    ScenarioGame game(options);
    ASSERT_TRUE(game.RunUntilPlaying());
    Open(game);
    const Holdings before = Held(game);
    const float startAngle = Physics(game).angularPosition;
    // A quarter turn over a second.
    Turn(game, MathUtil::HALF_PI / 60, 60);
    EXPECT_FALSE(Physics(game).isSpinLockActive);
    EXPECT_GT(std::fabs(Physics(game).angularPosition - startAngle), 1.0f) << "the wheel followed";
    ASSERT_TRUE(RunUntilStopped(game));
    // -1 means that no slice is selected.
    EXPECT_EQ(Window(game).SelectedSlice(), -1);
    EXPECT_EQ(Held(game), before);
    EXPECT_TRUE(Window(game).CanSpinToday());
    // No day may be written for a turn that gave nothing, or the player would lose the real spin
    // of that day.
    EXPECT_EQ(PrizeWheelSaveState().LastPrizeDay(), GameSave::MISSING_INT);
}

TEST_F(PrizeWheelTest, AFlickLocksRandomisesIgnoresTheFingerAndGivesOneSlicesPrizeOnce) {
    std::vector<float> lockedAngles;
    // The finger's path is the same in both rounds and only the seed differs, so a difference
    // between the two locked angles has to come from the random draw.
    for (const uint64_t seed : {10u, 11u}) {
        options.seed = seed;
        // Two players' first spins, not one player's second.
        options.store = std::make_shared<engine::MemoryPreferenceStore>();
        ScenarioGame game(options);
        ASSERT_TRUE(game.RunUntilPlaying());
        Open(game);
        const Holdings before = Held(game);
        Flick(game);
        SpinnyPhysics& physics = Physics(game);
        ASSERT_TRUE(physics.isSpinLockActive);
        // Taken straight after the release, before the wheel has run on to its resting place.
        lockedAngles.push_back(physics.angularPosition);
        // A finger on the running wheel neither stops nor turns it.
        const float speed = physics.angularVelocity;
        game.PressAt(OnWheel(game, 1.0f));
        game.DragToPoint(OnWheel(game, 0.2f), 3);
        game.Release();
        EXPECT_TRUE(physics.IsFree());
        // Half the speed leaves room for the wheel's own slowing during these frames, while a
        // finger that caught the wheel would show as a larger drop.
        EXPECT_GT(std::fabs(physics.angularVelocity), 0.5f * std::fabs(speed));
        EXPECT_EQ(Window(game).SelectedSlice(), -1) << "nothing before the wheel stops";

        ASSERT_TRUE(RunUntilStopped(game));
        const int slice = Window(game).SelectedSlice();
        ASSERT_GE(slice, 0);
        ASSERT_LT(slice, PrizeWheel::SLICES);
        EXPECT_EQ(Held(game), With(before, PrizeWheel::PRIZES[slice]));
        const engine::Vector3 scale = Window(game).wheel->prizeTransforms[slice]->LocalScale();
        // The next slice is not selected and so gives the plain scale to divide by; the remainder
        // wraps slice 7 round to slice 0.
        EXPECT_NEAR(scale.x / Window(game).wheel->prizeTransforms[(slice + 1) % 8]->LocalScale().x,
                    SpinnyWheel::SELECTED_SCALE, 1e-4f);
        // Another flick the same day turns nothing and gives nothing.
        game.Frames(2);
        Flick(game);
        EXPECT_FALSE(physics.isSpinLockActive);
        // Time for a second prize to turn up, if the refused flick had started one.
        game.Frames(120);
        EXPECT_EQ(Held(game), With(before, PrizeWheel::PRIZES[slice]));
        EXPECT_EQ(PrizeWheelSaveState().LastPrizeDay(), DAY);
    }
    // The same flick lands where the draw says, not where the finger left the wheel.
    EXPECT_NE(lockedAngles[0], lockedAngles[1]);
}

TEST_F(PrizeWheelTest, OnePrizeADaySurvivesARestartAndTheNextDaySpinsAgain) {
    // Declared outside the blocks because each game is destroyed at the end of its own block,
    // while these holdings are compared with the later games.
    Holdings afterFirst;
    {
        ScenarioGame game(options);
        ASSERT_TRUE(game.RunUntilPlaying());
        Open(game);
        const Holdings before = Held(game);
        // The SPIN button spins without a finger; closing the window plays the spin out.
        ASSERT_TRUE(Window(game).spinButton->Press());
        ASSERT_TRUE(Physics(game).isSpinLockActive);
        game.Tap(*Window(game).GetObject().FindChild("Panel")->FindChild("Close"));
        EXPECT_FALSE(Window(game).IsOpen());
        // Read straight after the tap, with no RunUntilStopped: closing must already have settled
        // the slice and given its prize.
        const int slice = Window(game).SelectedSlice();
        ASSERT_GE(slice, 0);
        afterFirst = With(before, PrizeWheel::PRIZES[slice]);
        EXPECT_EQ(Held(game), afterFirst);
    }
    {
        ScenarioGame game(options);
        ASSERT_TRUE(game.RunUntilPlaying());
        // Checked before the wheel is opened, so the prize can only have come from the save.
        EXPECT_EQ(Held(game), afterFirst) << "the prize was saved";
        Open(game);
        EXPECT_FALSE(Window(game).CanSpinToday());
        EXPECT_FALSE(Window(game).spinButton->IsInteractable());
        EXPECT_EQ(Window(game).status->GetText(), PrizeWheel::TAKEN_TEXT);
        Flick(game);
        EXPECT_FALSE(Physics(game).isSpinLockActive);
        game.Frames(120);
        EXPECT_EQ(Held(game), afterFirst);
    }
    // Changed while no game exists, so the next one starts on the new day.
    today = NEXT_DAY;
    {
        ScenarioGame game(options);
        ASSERT_TRUE(game.RunUntilPlaying());
        Open(game);
        EXPECT_TRUE(Window(game).CanSpinToday());
        Flick(game);
        ASSERT_TRUE(Physics(game).isSpinLockActive);
        ASSERT_TRUE(RunUntilStopped(game));
        const int slice = Window(game).SelectedSlice();
        ASSERT_GE(slice, 0);
        // Built on afterFirst, so the first day's prize has to be there as well as the new one.
        EXPECT_EQ(Held(game), With(afterFirst, PrizeWheel::PRIZES[slice]));
        EXPECT_EQ(PrizeWheelSaveState().LastPrizeDay(), NEXT_DAY);
    }
}

TEST_F(PrizeWheelTest, AnOlderDayFromTheCloudDoesNotGiveTodaysSpinAgain) {
    // Yesterday's spin reached the cloud with a level end; today's did not before the game
    // stopped.
    const std::string cloudText = "wheelDay:System.Int32_" + std::to_string(DAY - 1) + ";";
    options.cloud->Store(PlayerSaveState::SAVE_GAME_NAME,
                         platform::Bytes(cloudText.begin(), cloudText.end()));
    // Both saves must be in place before the game is built. The later day has to win: if the
    // cloud's day replaced this one, the saved day would no longer be today and the wheel would
    // offer a second spin.
    options.store->SetInt(PrizeWheelSaveState::lastPrizeDayKey, DAY);
    ScenarioGame game(options);
    ASSERT_TRUE(game.RunUntilPlaying());
    Open(game);
    EXPECT_FALSE(Window(game).CanSpinToday());
}

TEST_F(PrizeWheelTest, TheKeysReachTheButtonSpinTheWheelAndEscapeClosesIt) {
    ScenarioGame game(options);
    ASSERT_TRUE(game.RunUntilPlaying());
    const auto tap = [&](engine::Key key) { scenario::TapKey(game, key); };
    // The settings button first, then the wheel's.
    tap(engine::Key::Tab);
    tap(engine::Key::Tab);
    tap(engine::Key::Return);
    game.Frames(5);
    ASSERT_TRUE(Window(game).IsOpen());
    // Shows that Return reached the second button, not the first.
    EXPECT_FALSE(game.Scene().ui->settingsWindow->IsOpen());
    // Tab walks the window's controls to the SPIN button; Enter spins.
    for (int i = 0; i < 4 && KeyboardPlay::Instance->Focused() != Window(game).spinButton; ++i) {
        tap(engine::Key::Tab);
    }
    ASSERT_EQ(KeyboardPlay::Instance->Focused(), Window(game).spinButton);
    tap(engine::Key::Return);
    EXPECT_TRUE(Physics(game).isSpinLockActive);
    tap(engine::Key::Escape);
    EXPECT_FALSE(Window(game).IsOpen());
    EXPECT_GE(Window(game).SelectedSlice(), 0) << "the spin was played out as the window closed";
}

TEST_F(PrizeWheelTest, UnderTheMainMenuTheButtonIsHiddenAndTheWheelWaitsForTheSavedProgress) {
    options.mainMenu = true;
    options.store->SetInt("score", 7000);
    ScenarioGame game(options);
    // The menu may not exist yet in the first frames, so the pointer is tested before IsOpen is
    // called.
    ASSERT_TRUE(game.RunUntil([&] { return game.Menu() && game.Menu()->IsOpen(); }, 3000));
    game.Frames(30);
    EXPECT_FALSE(game.Scene().ui->buttonMiniGame->GetObject().ActiveInHierarchy());
    // Opened anyhow, it takes no spin that could give a prize before the score is loaded.
    Window(game).Show();
    game.Frames(2);
    EXPECT_FALSE(Window(game).CanSpinToday());
    EXPECT_FALSE(Window(game).spinButton->Press());
    Window(game).Close();
    game.Tap(game.Menu()->buttonStart->GetObject());
    ASSERT_TRUE(game.RunUntilPlaying());
    EXPECT_TRUE(game.Scene().ui->buttonMiniGame->GetObject().ActiveInHierarchy());
    // The score is back from the store by now, which is what allows the spin checked below.
    EXPECT_EQ(game.Level().GetScore(), 7000);
    Open(game);
    EXPECT_TRUE(Window(game).CanSpinToday());
}

TEST_F(PrizeWheelTest, CoinsWonDuringALevelAreKeptWhenTheLostLevelStartsAgain) {
    ScenarioGame game(options);
    ASSERT_TRUE(game.RunUntilPlaying());
    const int score = game.Level().GetScore();
    // What a coin slice gives, through the window's own wiring.
    Window(game).grantCoins(150);
    EXPECT_EQ(game.Level().GetScore(), score + 150);
    // Leaves the level so close to its end that the single swipe below loses it.
    game.Level().UpdateMovesLeft(1, false);
    const std::optional<scenario::SwipeChoice> swipe =
        scenario::FindMatchingSwipe(scenario::ModelTypes(game));
    ASSERT_TRUE(swipe.has_value());
    game.Swipe(swipe->from.column, swipe->from.row, swipe->to.column, swipe->to.row);
    OrbitUI::FailedWindow* failed = game.Scene().ui->windowMissionFailed;
    ASSERT_TRUE(game.RunUntil([&] { return failed->IsOpen(); }, 1200));
    game.Tap(failed->button->GetObject());
    ASSERT_TRUE(game.RunUntilPlaying());
    // The coins stay but the swipe's points go. Starting from 1000, with 60 points from the swipe,
    // the new try begins at 1150 and not at 1210.
    EXPECT_EQ(game.Level().GetScore(), score + 150) << "the points of the lost try are gone";
}

TEST_F(PrizeWheelTest, ShotsIdleSpinningAndPrizeSelected) {
    const std::optional<std::filesystem::path> shots = scenario::ShotDir();
    if (!shots) {
        GTEST_SKIP() << "set ORBIT_SHOT_DIR to write the pictures";
    }
    // The picture run takes its own options in place of the fixture's, but the day still comes
    // from the fixture.
    ScenarioGame::Options shotOptions = scenario::ShotOptions();
    ScenarioGame game(shotOptions);
    ASSERT_TRUE(game.RunUntilPlaying());
    ASSERT_TRUE(scenario::Capture(game, *shots / "wheel-button.png"));
    Open(game);
    game.Frames(10);
    ASSERT_TRUE(scenario::Capture(game, *shots / "wheel-idle.png"));
    // The keys' focus ring on the window's first control.
    engine::ScriptedInput& script = game.Engine().Headless()->Script();
    script.Press(engine::Key::Tab);
    // The key stays down for one whole frame, so the game gets to see it pressed before it is
    // released.
    game.Frames(1);
    script.Release(engine::Key::Tab);
    game.Frames(5);
    ASSERT_TRUE(scenario::Capture(game, *shots / "wheel-keys.png"));
    Flick(game);
    game.Frames(20);
    ASSERT_TRUE(scenario::Capture(game, *shots / "wheel-spinning.png"));
    ASSERT_TRUE(RunUntilStopped(game));
    game.Frames(30);
    ASSERT_TRUE(scenario::Capture(game, *shots / "wheel-prize.png"));
}
