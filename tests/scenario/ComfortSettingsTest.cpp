// The settings window's comfort switches: colour marks on the pieces and reduced motion.

#include "BoardSearch.h"
#include "ScenarioGame.h"
#include "Shots.h"

#include "engine/Accessibility.h"
#include "engine/fx/ParticleEmitter.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "level/LevelManager.h"
#include "presentation/Board.h"
#include "presentation/Goal.h"
#include "presentation/GoalsContainer.h"
#include "presentation/Piece.h"
#include "presentation/PiecePool.h"
#include "presentation/VisualBoardManager.h"
#include "stage/GameUI.h"
#include "ui/OrbitButton.h"
#include "ui/OrbitImage.h"
#include "ui/OrbitWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

using scenario::ScenarioGame;

namespace {

// A null sprite counts as unmarked, so a piece or goal without a picture fails the checks that
// want marks.
bool Marked(const std::shared_ptr<engine::Sprite>& sprite) {
    return sprite && sprite->name.ends_with("_aid");
}

/// How many board pieces of the six colours show a marked sprite, and how many do not.
std::pair<int, int> MarkedPieces(const ScenarioGame& game) {
    int marked = 0, plain = 0;
    // The counts may add up to less than the board's 49 cells, since empty cells and pieces of
    // other types go into neither. A zero for `plain` therefore proves little unless `marked` is
    // known to be large.
    for (int row = 0; row < 7; ++row) {
        for (int column = 0; column < 7; ++column) {
            const OrbitUI::Piece* piece = game.PieceAt(column, row);
            if (piece && piece->imageType >= 0 && piece->imageType < 6) {
                ++(Marked(piece->image->GetSprite()) ? marked : plain);
            }
        }
    }
    return {marked, plain};
}

/// The switch of a settings row.
OrbitUI::OrbitButtonToggle* Switch(const ScenarioGame& game, const char* row) {
    engine::SceneObject* rows =
        game.Scene().ui->settingsWindow->GetObject().FindChild("Panel")->FindChild("Rows");
    // A missing row or switch is passed along as null, so a renamed row shows up as a failed
    // ASSERT_NE in the calling test.
    engine::SceneObject* found = rows ? rows->FindChild(row) : nullptr;
    engine::SceneObject* control = found ? found->FindChild("Switch") : nullptr;
    return control ? control->GetComponent<OrbitUI::OrbitButtonToggle>() : nullptr;
}

// True only if at least one goal icon has a sprite named "piece_..." and every such sprite is
// marked. Icons with other pictures are ignored, and `any` keeps a level without colour goals from
// passing with nothing checked.
bool GoalIconsMarked(const ScenarioGame& game) {
    bool any = false;
    for (const OrbitUI::Goal* goal : game.Scene().ui->goalsContainer->goals) {
        const auto sprite = goal->imageIcon->image->GetSprite();
        if (sprite && sprite->name.rfind("piece_", 0) == 0) {
            any = true;
            if (!Marked(sprite)) {
                return false;
            }
        }
    }
    return any;
}

} // namespace

TEST(ComfortSettings, ColourMarksShowOnPiecesAndGoalsAreSavedAndChangeNoRule) {
    // Both launches below use these options and so the same store; that is how the second one
    // finds what the first one saved. The inner braces end the first game before the second
    // starts.
    ScenarioGame::Options options;
    {
        ScenarioGame game(options);
        ASSERT_TRUE(game.RunUntilPlaying());
        // The model's board before the switch is touched, compared again afterwards to show that
        // the marks change pictures only.
        const scenario::TypeGrid types = scenario::ModelTypes(game);
        EXPECT_EQ(MarkedPieces(game).first, 0);
        OrbitUI::OrbitButtonToggle* marks = Switch(game, "ColourAid");
        ASSERT_NE(marks, nullptr);
        marks->Toggle();
        game.Frames(2);
        EXPECT_EQ(MarkedPieces(game).second, 0) << "every coloured piece carries its mark";
        // Guards the check above: a board with no coloured pieces would also have zero plain ones.
        // More than 40 of the 49 cells must be marked.
        EXPECT_GT(MarkedPieces(game).first, 40);
        EXPECT_TRUE(GoalIconsMarked(game));
        EXPECT_EQ(scenario::ModelTypes(game), types);
        // A move plays as before; the pieces it brings carry marks too.
        const auto swipe = scenario::FindMatchingSwipe(types);
        ASSERT_TRUE(swipe);
        game.Swipe(swipe->from.column, swipe->from.row, swipe->to.column, swipe->to.row);
        ASSERT_TRUE(game.RunUntilIdle());
        EXPECT_EQ(MarkedPieces(game).second, 0);
        EXPECT_EQ(options.store->GetInt("colourAid"), 1);
    }
    {
        // The next launch shows them from the start; switched off, they go.
        ScenarioGame game(options);
        ASSERT_TRUE(game.RunUntilPlaying());
        // Nothing is toggled in this launch before the check, so the marks can only come from the
        // stored setting.
        EXPECT_EQ(MarkedPieces(game).second, 0);
        Switch(game, "ColourAid")->Toggle();
        game.Frames(1);
        EXPECT_EQ(MarkedPieces(game).first, 0);
        EXPECT_EQ(options.store->GetInt("colourAid"), 0);
    }
}

TEST(ComfortSettings, ReducedMotionStillsShakesHalvesParticlesAndKeepsDurations) {
    ScenarioGame::Options options;
    ScenarioGame game(options);
    ASSERT_TRUE(game.RunUntilPlaying());
    OrbitUI::OrbitButtonToggle* reduce = Switch(game, "ReduceMotion");
    ASSERT_NE(reduce, nullptr);
    engine::ParticleEffect burst;
    // Ten particles make the halving exact, 10 against 5, and the cap of 100 is far above both, so
    // it plays no part in the count.
    burst.burstCount = 10;
    burst.maxParticles = 100;
    // The first pass runs with full motion and flips the switch at its end, so the second pass
    // runs with reduced motion. The order of the two values matters.
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced);
        engine::SceneObject* object = game.Scene().uiObject;
        const engine::Vector3 before = object->GetTransform().LocalPosition();
        bool done = false;
        // The shake lasts half a second, so it must still be running after 20 frames and be over
        // after 40. The callback writes to a local of this pass, and the later 20 frames let it
        // finish while that local still exists.
        engine::TransformTweens::ShakePosition(object->GetTransform(), 0.5f, {40, 40, 0})
            .OnComplete([&done] { done = true; });
        bool moved = false;
        for (int frame = 0; frame < 20; ++frame) {
            game.Frames(1);
            // Gathered over all 20 frames, because a shaking object can pass through its starting
            // position on a single frame.
            moved = moved || object->GetTransform().LocalPosition() != before;
        }
        EXPECT_EQ(moved, !reduced);
        EXPECT_FALSE(done) << "a shake lasts as long either way";
        game.Frames(20);
        EXPECT_TRUE(done);
        engine::ParticleEmitter emitter(burst);
        emitter.Play(0, 0);
        EXPECT_EQ(emitter.ParticleCount(), reduced ? 5 : 10);
        if (!reduced) {
            reduce->Toggle();
            EXPECT_EQ(options.store->GetInt("reduceMotion"), 1);
        }
    }
    // The reduced motion flag is static state of the engine rather than of this game, so it is
    // switched back for the tests that run later in the same process.
    reduce->Toggle();
    EXPECT_FALSE(engine::Accessibility::ReduceMotion());
}

namespace {

/// How far a track strays from the straight line between its ends.
float Swing(const std::vector<engine::Vector3>& track) {
    float widest = 0;
    // With fewer than three points there is nothing between the ends, so the track cannot stray.
    if (track.size() < 3) {
        return widest;
    }
    const engine::Vector3 from = track.front();
    const engine::Vector3 line = track.back() - from;
    for (const engine::Vector3& p : track) {
        // Projects the point onto the line, then measures its distance from there. For (0,0),
        // (5,3), (10,0) the middle point gives 50 / 100 = 0.5, its foot is (5,0) and the swing is
        // 3. The floor of 1e-6 avoids dividing by zero when a track ends where it began; distances
        // are then taken from the start. `along` is not clamped, so running past the end in a
        // straight line counts as no swing.
        const float along = engine::Vector3::Dot(p - from, line) /
                            std::max(engine::Vector3::Dot(line, line), 1e-6f);
        widest = std::max(widest, engine::Vector3::Distance(p, from + line * along));
    }
    return widest;
}

bool Idle(const ScenarioGame& game) {
    return game.Visual().queue.empty() && !game.Visual().IsAnimating() && game.InputOn();
}

/// What a level start, one swap and one shuffle showed: how far the flying copies and the
/// shuffled pieces strayed from their straight lines, and the frames the level flow took.
struct MotionSeen {
    float flightSwing = 0;
    float shuffleSwing = 0;
    int flights = 0;
    int framesToPlay = 0;
    int framesToIdle = 0;
    int framesToShuffle = 0;
    scenario::TypeGrid board;
    std::vector<int> goals;
};

MotionSeen PlayOneSwapAndAShuffle(bool reduced) {
    ScenarioGame::Options options;
    // Stored before the game is built, so that the level start already runs under the setting; the
    // check after RunUntilPlaying confirms that it was taken up.
    options.store->SetInt("reduceMotion", reduced ? 1 : 0);
    ScenarioGame game(options);
    MotionSeen seen;
    // The frame counter is static and is not assumed to start at zero for each game, so every
    // duration here is a difference of two readings.
    const int start = engine::Time::FrameCount();
    EXPECT_TRUE(game.RunUntilPlaying());
    seen.framesToPlay = engine::Time::FrameCount() - start;
    EXPECT_EQ(engine::Accessibility::ReduceMotion(), reduced);
    const auto swipe = scenario::FindMatchingSwipe(scenario::ModelTypes(game));
    EXPECT_TRUE(swipe);
    // ASSERT macros cannot be used in a function that returns a value, so a missing swipe is
    // reported by EXPECT and leaves here, before it is dereferenced.
    if (!swipe) {
        return seen;
    }
    const int swiped = engine::Time::FrameCount();
    game.Swipe(swipe->from.column, swipe->from.row, swipe->to.column, swipe->to.row);
    // Every spare piece's track while it is out of the pool: one flight each.
    std::map<const engine::SceneObject*, std::vector<engine::Vector3>> tracks;
    // Takes one sample per call. An active object adds its position to its track; an inactive one
    // with a track has just finished a flight, which is measured and then cleared, so that the
    // same pooled object can fly again as a new flight. A piece still in the air is not measured
    // yet.
    const auto follow = [&] {
        for (const engine::SceneObject* object : game.Scene().board->piecePool->AllObjects()) {
            std::vector<engine::Vector3>& track = tracks[object];
            if (object->ActiveInHierarchy()) {
                track.push_back(object->GetTransform().Position());
            } else if (!track.empty()) {
                seen.flightSwing = std::max(seen.flightSwing, Swing(track));
                // Tracks of one or two samples are not counted as flights, as Swing can tell
                // nothing from them.
                seen.flights += track.size() > 2 ? 1 : 0;
                track.clear();
            }
        }
    };
    EXPECT_TRUE(game.RunUntil(
        [&] {
            follow();
            return Idle(game);
        },
        3000));
    // Read before the extra frames below, which only serve the tracks and must not count towards
    // the move's duration.
    seen.framesToIdle = engine::Time::FrameCount() - swiped;
    // The last flights land.
    for (int frame = 0; frame < 120; ++frame) {
        follow();
        game.Frames(1);
    }
    // A shuffle, as a new level begins with: every piece flies to its new cell.
    const int shuffled = engine::Time::FrameCount();
    game.Level().AnimateBoardShuffle();
    // One path per entry of `pieces`, matched by index, so the list must keep its size and order
    // while the shuffle runs.
    std::vector<std::vector<engine::Vector3>> paths(game.Scene().board->pieces.size());
    EXPECT_TRUE(game.RunUntil(
        [&] {
            for (size_t i = 0; i < paths.size(); ++i) {
                paths[i].push_back(game.Scene().board->pieces[i]->GetTransform().Position());
            }
            // Idle may still hold before the shuffle has got going, so it is not accepted at
            // first: with `shuffled` at 500, the wait can end at frame 502 at the earliest.
            return engine::Time::FrameCount() > shuffled + 1 && Idle(game);
        },
        3000));
    seen.framesToShuffle = engine::Time::FrameCount() - shuffled;
    for (const std::vector<engine::Vector3>& path : paths) {
        seen.shuffleSwing = std::max(seen.shuffleSwing, Swing(path));
    }
    std::string view;
    EXPECT_TRUE(game.ViewMatchesModel(&view)) << view;
    seen.board = scenario::ModelTypes(game);
    for (const OrbitUI::Goal* goal : game.Scene().ui->goalsContainer->goals) {
        seen.goals.push_back(goal->targetBackendCount);
    }
    return seen;
}

} // namespace

TEST(ComfortSettings, ReducedMotionFliesPiecesStraightAndTheLevelFlowWaitsAsLong) {
    const MotionSeen normal = PlayOneSwapAndAShuffle(false);
    const MotionSeen reduced = PlayOneSwapAndAShuffle(true);
    // The second run leaves the engine's static flag on. It is cleared before the first ASSERT,
    // which could otherwise leave the test with the flag still set.
    engine::Accessibility::SetReduceMotion(false);
    // Without any flight the swing would stay 0 and the reduced limit below would pass with
    // nothing measured.
    ASSERT_GT(normal.flights, 0);
    EXPECT_EQ(reduced.flights, normal.flights);
    // The usual flights swing out through the goals row and through the shuffle's markers,
    // overshooting; the reduced ones keep to their lines.
    EXPECT_GT(normal.flightSwing, 20.0f);
    EXPECT_LT(reduced.flightSwing, 1.0f);
    EXPECT_GT(normal.shuffleSwing, 20.0f);
    EXPECT_LT(reduced.shuffleSwing, 1.0f);
    // The level start, the move and the shuffle take the same frames, and end the same.
    EXPECT_EQ(reduced.framesToPlay, normal.framesToPlay);
    EXPECT_EQ(reduced.framesToIdle, normal.framesToIdle);
    EXPECT_EQ(reduced.framesToShuffle, normal.framesToShuffle);
    // Equal boards and goals need both runs to begin alike and to play the same swap, so this also
    // shows that the setting does not disturb the course of the level.
    EXPECT_EQ(reduced.board, normal.board);
    EXPECT_EQ(reduced.goals, normal.goals);
}

TEST(ComfortSettingsShots, MarkedBoardInColourAndInGrey) {
    const std::optional<std::filesystem::path> shots = scenario::ShotDir();
    if (!shots) {
        GTEST_SKIP() << "set ORBIT_SHOT_DIR to write the pictures";
    }
    const std::filesystem::path& dir = *shots;
    ScenarioGame::Options options = scenario::ShotOptions();
    // Set before launch, so the marks are there from the first picture without going through the
    // settings window.
    options.store->SetInt("colourAid", 1);
    ScenarioGame game(options);
    ASSERT_TRUE(game.RunUntilPlaying());
    // A six-digit score, to see it clear of the coin.
    game.Level().UpdateScore(123456, false);
    game.Frames(30);
    ASSERT_TRUE(scenario::Capture(game, dir / "marks.png"));
    // Works on the file just written, so the grey picture shows exactly the same frame as the
    // coloured one.
    engine::Bitmap picture = engine::LoadPng((dir / "marks.png").string());
    ASSERT_FALSE(picture.Empty());
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            const engine::Color c = picture.GetPixel(x, y);
            // The usual luminance weights, which add up to 1, so white stays white. Pure green
            // becomes 0.7152 and pure red 0.2126; colours that come out at similar greys can be
            // told apart only by their marks.
            const float grey = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
            picture.SetPixel(x, y, engine::Color(grey, grey, grey, c.a));
        }
    }
    ASSERT_TRUE(engine::SavePng(picture, (dir / "marks-grey.png").string()));
}
