/*
 * Checks how the level's goals are built, counted down, completed and picked up, by driving a goal
 * manager over a goals row in a test scene. A fake level supplies the board, the boss flag and the
 * caged count; the manager turns these into goals, and tests read the results back from the row. A
 * goal carries two counters, one shown as text and a hidden one that decides completion, and much
 * of what follows pins down how they differ. The later tests add a space background and run the
 * pick-up effect as routines over simulated frames.
 */
#include "ShellTestScene.h"
#include "audio/AudioManager.h"
#include "background/BackgroundScene.h"
#include "engine/DebugLog.h"
#include "engine/Random.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "level/GoalHueristic.h"
#include "level/GoalManager.h"
#include "presentation/Goal.h"
#include "presentation/GoalEffects.h"
#include "presentation/GoalsContainer.h"
#include "presentation/OrbitParticleSystem.h"
#include "ui/OrbitImage.h"
#include "ui/SmoothHorizontalLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using OrbitUI::Goal;
using OrbitUI::GoalsContainer;
using shell_test::Burst;
using shell_test::CountLines;
using SpritePtr = GoalLevelSource::SpritePtr;

namespace {

// Makes a new sprite object at every call, so two sprites of one name are equal by name but not by
// pointer.
SpritePtr MakeSprite(std::string name) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = std::move(name);
    return sprite;
}

/// The level as goal generation sees it: its kind and a 7 x 7 board of six colours.
class BoardLevel : public GoalLevelSource {
public:
    // The body runs after the member initialisers, so colours is already filled although it is
    // declared further down. Cell 9 is column 2 of row 1 and gets colour (2 + 2 * 1) % 6 = 4,
    // grey.
    BoardLevel() {
        for (int cell = 0; cell < 49; ++cell) {
            board.push_back(colours[static_cast<size_t>((cell % 7 + 2 * (cell / 7)) % 6)]);
        }
    }
    bool IsBossLevel() const override { return boss; }
    int GetCagedGoalCount() const override { return caged; }
    std::vector<SpritePtr> GetBoardPieceSprites() const override { return board; }
    SpritePtr GetMatchAnySprite() const override { return matchAny; }

    bool boss = false;
    int caged = 3;
    std::vector<SpritePtr> colours = {MakeSprite("yellow"), MakeSprite("blue"), MakeSprite("red"),
                                      MakeSprite("green"),  MakeSprite("grey"), MakeSprite("cyan")};
    std::vector<SpritePtr> board;
    SpritePtr matchAny = MakeSprite("match_any");
};

/// The goals row under the UI root, made from the real template builder, and a goal manager
/// on it. The background scene is added by the effect tests before the manager is made.
struct GoalsScene : shell_test::ShellScene {
    GoalsScene() {
        // Tests below count exact numbers of log lines, so whatever an earlier test logged has to
        // go before this scene starts.
        engine::DebugLog::ClearRing();
        container = AddGoalsRow();
        constants->GOAL_TARGET_RANGE = {3, 1};
    }

    // Builds the manager on first use, which leaves a derived scene time to set up what the
    // manager should find. The manager keeps a pointer to level, so a test can change the boss
    // flag or caged count afterwards.
    GoalManager& Manager() {
        if (!manager) {
            manager = std::make_unique<GoalManager>(container, &level);
        }
        return *manager;
    }

    /// Goals of exactly these names and targets, bypassing the heuristic.
    void MakeGoals(const std::vector<std::string>& names, const std::vector<int>& targets) {
        // The result is dropped; the call only makes sure that a manager exists before the row is
        // filled.
        Manager();
        std::vector<SpritePtr> sprites;
        for (const std::string& name : names) {
            sprites.push_back(MakeSprite(name));
        }
        container->ConvertSpritesToGoal(sprites, targets);
    }

    Goal& At(std::size_t i) { return *container->goals.at(i); }
    // Counts at sixty frames a second. The cast truncates, and the extra frame makes up for it:
    // 0.5 gives 30 + 1 = 31 frames.
    void Seconds(float s) { engine->RunFrames(static_cast<int>(s * 60) + 1); }

    BoardLevel level;
    GoalsContainer* container = nullptr;
    // Declared last and so destroyed first, while the level it points to and the scene that holds
    // the row still exist.
    std::unique_ptr<GoalManager> manager;
};

} // namespace

TEST(GoalsTest, GoalsOfALevelAreTheHeuristicsTargetsAndSpritesInOrder) {
    GoalsScene s;
    GoalHueristic reference(s.level, true);
    for (int level : {1, 5, 8, 13}) {
        engine::Random::InitState(99 + level);
        const GoalsData expected = reference.GetSimpleGoalData(level);
        // The reference run has moved the shared random generator on. Seeding it again with the
        // same value lets the manager make the same draws, so its goals can be compared one by
        // one.
        engine::Random::InitState(99 + level);
        s.Manager().CreateGoals(level);

        ASSERT_EQ(s.container->goals.size(), expected.mGoalTargets.size()) << "level " << level;
        ASSERT_GE(s.container->goals.size(), 2u) << "level " << level;
        const std::vector<engine::RectTransform*> row = s.container->layout->Elements();
        ASSERT_EQ(row.size(), expected.mGoalTargets.size());
        for (std::size_t i = 0; i < expected.mGoalTargets.size(); ++i) {
            Goal& goal = s.At(i);
            SCOPED_TRACE("level " + std::to_string(level) + " goal " + std::to_string(i));
            EXPECT_EQ(goal.id, expected.mGoalSprites[i]->name);
            // Compares sprite pointers, not names. They can match because the reference and the
            // manager read the same level object.
            EXPECT_EQ(goal.imageIcon->image->GetSprite(), expected.mGoalSprites[i]);
            EXPECT_EQ(goal.targetCount, expected.mGoalTargets[i]);
            EXPECT_EQ(goal.targetBackendCount, expected.mGoalTargets[i]);
            EXPECT_EQ(goal.textTargetAnimals->GetText(), std::to_string(expected.mGoalTargets[i]));
            EXPECT_TRUE(goal.GetObject().ActiveInHierarchy());
            EXPECT_EQ(goal.GetObject().Parent(), &s.container->layout->GetObject());
            EXPECT_EQ(row[i], goal.GetRectTransform());
        }
        EXPECT_EQ(s.At(0).id, "match_any");
    }
}

TEST(GoalsTest, RowLaysGoalsOutSideBySideWithoutOverlap) {
    GoalsScene s;
    s.MakeGoals({"match_any", "red", "blue"}, {6, 3, 2});
    s.Seconds(0.5f);
    float previousRight = -1e9f;
    for (std::size_t i = 0; i < 3; ++i) {
        engine::RectTransform* rect = s.At(i).GetRectTransform();
        // Takes the local position as the middle of the goal, so half the width leads to its left
        // edge. A goal 100 wide at x = 200 spans 150 to 250, and the next may start no further
        // left than 249.99.
        const float left = rect->LocalPosition().x - rect->SizeDelta().x * 0.5f;
        EXPECT_GE(left, previousRight - 0.01f) << "goal " << i;
        previousRight = left + rect->SizeDelta().x;
    }
}

TEST(GoalsTest, CountingDownStopsAtZeroAndGreysTheIconOneStepLater) {
    GoalsScene s;
    s.MakeGoals({"red"}, {3});
    Goal& goal = s.At(0);
    struct Step {
        int shown;
        bool grey;
    };
    // From a target of 3, three steps bring the text to 0 with the icon still in colour. The
    // fourth finds the counter already at 0, leaves it there and greys the icon; the fifth changes
    // nothing more.
    const Step steps[] = {{2, false}, {1, false}, {0, false}, {0, true}, {0, true}};
    for (const Step& step : steps) {
        // With true as the last argument the number is added to the counter; with false it
        // replaces it.
        s.Manager().Update("red", -1, true);
        EXPECT_EQ(goal.targetCount, step.shown);
        EXPECT_EQ(goal.textTargetAnimals->GetText(), std::to_string(step.shown));
        EXPECT_EQ(goal.IsGreyedOut(), step.grey) << "shown " << step.shown;
    }
    // The shown counter alone never completes a goal.
    EXPECT_EQ(goal.targetBackendCount, 3);
    EXPECT_FALSE(s.Manager().IsGoalsCompleted());
}

TEST(GoalsTest, HiddenCounterDecidesCompletionAndNeverGoesBelowZero) {
    GoalsScene s;
    s.MakeGoals({"red"}, {2});
    Goal& goal = s.At(0);
    s.Manager().UpdateBackendGoalTarget("red", -1, true);
    EXPECT_FALSE(s.Manager().IsGoalsCompleted());
    // The second step takes the hidden counter from 1 to 0, which completes the goal at once.
    // Greying again lags by one step, so it needs the third call, which finds 0 and stays there.
    s.Manager().UpdateBackendGoalTarget("red", -1, true);
    EXPECT_TRUE(s.Manager().IsGoalsCompleted());
    EXPECT_FALSE(goal.IsGreyedOut());
    s.Manager().UpdateBackendGoalTarget("red", -1, true);
    EXPECT_EQ(goal.targetBackendCount, 0);
    EXPECT_TRUE(goal.IsGreyedOut());
    // The hidden counter changes no text.
    EXPECT_EQ(goal.textTargetAnimals->GetText(), "2");
    EXPECT_EQ(goal.targetCount, 2);

    // An absolute change sets both counters.
    s.Manager().Update("red", 5, false);
    // The goal was complete and grey before this. Setting the hidden counter back to 5 reopens it,
    // so completion is worked out from the current counters and is not remembered.
    EXPECT_EQ(goal.targetCount, 5);
    EXPECT_EQ(goal.targetBackendCount, 5);
    EXPECT_EQ(goal.textTargetAnimals->GetText(), "5");
    EXPECT_FALSE(s.Manager().IsGoalsCompleted());
}

TEST(GoalsTest, LevelIsCompleteOnlyWhenEveryGoalIsMet) {
    GoalsScene s;
    s.MakeGoals({"match_any", "red", "blue"}, {3, 1, 2});
    auto removePiece = [&](const std::string& colour) {
        // As the board view counts a removed piece: the match-any goal, then the piece's own.
        for (const std::string& id : {std::string("match_any"), colour}) {
            s.Manager().UpdateBackendGoalTarget(id, -1, true);
            s.Manager().Update(id, -1, true);
        }
    };
    removePiece("red");
    removePiece("blue");
    // Two pieces are gone: match-any went from 3 to 1, red from 1 to 0 and blue from 2 to 1. One
    // finished goal out of three is not enough, and the second blue piece closes the other two
    // together.
    EXPECT_EQ(s.At(0).targetBackendCount, 1);
    EXPECT_TRUE(s.At(1).IsGoalCompleted());
    EXPECT_FALSE(s.Manager().IsGoalsCompleted());
    removePiece("blue");
    EXPECT_TRUE(s.At(0).IsGoalCompleted());
    EXPECT_TRUE(s.At(2).IsGoalCompleted());
    EXPECT_TRUE(s.Manager().IsGoalsCompleted());

    // A row without goals counts as complete, as no goal is left open.
    s.MakeGoals({}, {});
    EXPECT_TRUE(s.Manager().IsGoalsCompleted());
}

TEST(GoalsTest, MatchAnyGoalCountsEveryRemovedPieceAndTakesColoursWithoutAGoal) {
    GoalsScene s;
    s.MakeGoals({"match_any", "red"}, {4, 2});
    // Match-any starts at 4. Red takes it to 3, green to 2 and then 1 through the fallback, and
    // cyan to 0. Cyan's own fallback then lands on 0 and stays there, so five counts fit a target
    // of 4.
    for (const std::string colour : {"red", "green", "cyan"}) {
        s.Manager().UpdateBackendGoalTarget("match_any", -1, true);
        s.Manager().UpdateBackendGoalTarget(colour, -1, true);
    }
    // Three pieces counted once each on the match-any goal, and the two without a goal of
    // their own once more there.
    EXPECT_EQ(s.At(0).targetBackendCount, 0);
    EXPECT_EQ(s.At(1).targetBackendCount, 1);
}

TEST(GoalsTest, FindTakesTheExactIdElseTheFirstGoalOnlyOnANormalLevel) {
    GoalsScene s;
    s.MakeGoals({"match_any", "red", "blue"}, {3, 1, 2});
    struct Case {
        const char* id;
        bool boss;
        int expected; // index into the goals, -1 for none
    };
    // Ids are case-sensitive: "Blue" misses the blue goal and falls back to index 0. On a boss
    // level a miss gives no goal, yet an exact match such as "red" still works.
    const Case cases[] = {
        {"blue", false, 2}, {"red", true, 1},   {"Blue", false, 0},
        {"cyan", false, 0}, {"cyan", true, -1}, {"", true, -1},
    };
    for (const Case& c : cases) {
        // The flag changes after the goals were built, so the lookup has to ask the level at each
        // call.
        s.level.boss = c.boss;
        Goal* found = s.container->Find(c.id);
        Goal* expected = c.expected < 0 ? nullptr : &s.At(static_cast<size_t>(c.expected));
        EXPECT_EQ(found, expected) << "id '" << c.id << "' boss " << c.boss;
    }
    s.level.boss = false;
    s.MakeGoals({}, {});
    EXPECT_EQ(s.container->Find("red"), nullptr);
    // Counting against no goal is ignored.
    s.Manager().Update("red", -1, true);
    s.Manager().UpdateBackendGoalTarget("red", -1, true);
}

TEST(GoalsTest, BossLevelHasTheCagedCountAsItsOneGoal) {
    GoalsScene s;
    s.level.boss = true;
    s.level.caged = 4;
    // The argument is the level number. The expected target of 4 comes from the caged count set
    // above.
    s.Manager().CreateGoals(4);
    ASSERT_EQ(s.container->goals.size(), 1u);
    EXPECT_EQ(s.At(0).targetBackendCount, 4);
    // A piece of a colour counts nothing on a boss level.
    s.Manager().UpdateBackendGoalTarget("red", -1, true);
    EXPECT_EQ(s.At(0).targetBackendCount, 4);
}

TEST(GoalsTest, RebuildDestroysThePreviousGoalsAndTheirWatchesDie) {
    GoalsScene s;
    s.Manager().CreateGoals(5);
    // The rebuild leaves raw goal pointers dangling, so the test keeps watches, which can still be
    // asked whether their goal lives.
    std::vector<engine::LifetimeWatch> old;
    for (Goal* goal : s.container->goals) {
        old.push_back(goal->Watch());
    }
    ASSERT_FALSE(old.empty());
    s.Manager().CreateGoals(6);
    for (const engine::LifetimeWatch& w : old) {
        EXPECT_FALSE(w.Alive());
    }
    const std::size_t now = s.container->goals.size();
    EXPECT_EQ(s.container->layout->GetObject().ChildCount(), now);
    EXPECT_EQ(s.container->layout->Elements().size(), now);
    for (std::size_t i = 0; i < now; ++i) {
        EXPECT_TRUE(s.container->IsAlive(i));
    }

    // A goal destroyed behind the row's back is skipped, not touched.
    s.At(0).GetObject().DestroyImmediate();
    s.level.boss = false;
    EXPECT_NE(s.container->Find("nothing"), nullptr);
    EXPECT_FALSE(s.container->AreGoalsCompleted());
    s.container->DestroyGoals();
    EXPECT_EQ(s.container->layout->GetObject().ChildCount(), 0u);
}

TEST(GoalsTest, ManagerCopesWithItsRowDestroyedFirst) {
    auto s = std::make_unique<GoalsScene>();
    s->Manager().CreateGoals(3);
    EXPECT_EQ(s->container->levelManager, &s->level);
    // Taken out of the scene so that the manager outlives its row. The level it points to stays
    // alive in s until the end of the test.
    std::unique_ptr<GoalManager> manager = std::move(s->manager);
    s->container->Destroy();
    // The row went with its scene object: the manager answers without it.
    EXPECT_TRUE(manager->IsGoalsCompleted());
    manager->Update("red", -1, true);
    manager->CreateGoals(4);
    manager.reset();
}

namespace {

/// A space background with its ships and markers near the goals row, so the pick-up finishes
/// in a few seconds at the icons' homing speed.
struct ShipScene : GoalsScene {
    explicit ShipScene(bool withPlanet) {
        effects->particleSystems.valuePairs.push_back({"sparkleFlash", Burst("sparkleFlash"), 2});
        // No clip is registered here, so asking for the pick-up sound logs a missing-clip line.
        // The tests count those lines to see how often a pick-up began.
        api->AddComponent<AudioManager>();
        engine::SceneObject* bg = Scene().CreateRectObject("bg_scene", uiObject);
        space = bg->AddComponent<OrbitUI::SpaceBackgroundScene>();
        auto marker = [&](const char* name, engine::Vector3 at) {
            engine::SceneObject* o = Scene().CreateObject(name, bg);
            o->GetTransform().SetPosition(at);
            return &o->GetTransform();
        };
        space->ship = marker("ship", {300, 1000, 0});
        space->planetStart = marker("planetStart", {1300, 1000, 0});
        space->planetEnd = marker("planetEnd", {-200, 1000, 0});
        space->goalPickupStart = marker("goalPickupStart", {540, 1640, 0});
        space->goalPickupEnd = marker("goalPickupEnd", {600, 1700, 0});
        space->extraLargeShip = marker("extraLargeShip", {540, 1640, 0});
        space->extraLargeShip->GetObject().SetActive(false);
        if (withPlanet) {
            planet = marker("planet", {700, 900, 0});
            // With no current planet set, the effect takes its other path, where the goals vanish
            // without a ship passing.
            space->currentPlanet = &planet->GetObject();
        }
        ui->backgroundScene = space;
        MakeGoals({"match_any", "red", "blue"}, {0, 0, 0});
        Seconds(0.5f);
    }

    OrbitUI::SpaceBackgroundScene* space = nullptr;
    engine::Transform* planet = nullptr;
};

} // namespace

TEST(GoalsTest, WithoutAPlanetTheGoalsVanishInASparkle) {
    ShipScene s(false);
    OrbitUI::GoalEffects& fx = *s.Manager().goalEffect;
    std::vector<engine::LifetimeWatch> goals;
    for (Goal* g : s.container->goals) {
        goals.push_back(g->Watch());
    }
    // No frames run after this, so the checks below hold only if the routine does all its work
    // within the starting call.
    s.facade->StartRoutine(fx.PlayGoalEffect());
    for (const engine::LifetimeWatch& w : goals) {
        EXPECT_FALSE(w.Alive());
    }
    EXPECT_TRUE(s.container->goals.empty());
    EXPECT_FALSE(fx.isShipAnimating);
    ASSERT_NE(s.effects->FindPool("sparkleFlash"), nullptr);
    EXPECT_EQ(CountLines("Missing audio clip: rocketGoalPickup"), 1);
    EXPECT_FALSE(s.space->extraLargeShip->GetObject().ActiveSelf());
}

TEST(GoalsTest, WithAPlanetTheGoalsHomeInOnThePassingShipAndOverlappingRequestsWait) {
    ShipScene s(true);
    OrbitUI::GoalEffects& fx = *s.Manager().goalEffect;
    std::vector<engine::LifetimeWatch> goals;
    for (Goal* g : s.container->goals) {
        goals.push_back(g->Watch());
    }
    const engine::Vector3 planetAt = s.planet->Position();
    s.facade->StartRoutine(fx.PlayGoalEffect());
    // The row is already empty when this request gets its turn, but it still makes a full pass, as
    // the second sound line shows.
    s.facade->StartRoutine(fx.PlayGoalEffect());
    // The first request took the ship; the second waits for it.
    EXPECT_TRUE(fx.isShipAnimating);
    EXPECT_EQ(CountLines("Missing audio clip: rocketGoalPickup"), 1);
    EXPECT_TRUE(s.space->extraLargeShip->GetObject().ActiveSelf());
    // The goals have left the row's list but their objects live on, homing in on the ship by
    // themselves. They are gone only by the end of the last wait.
    EXPECT_TRUE(s.container->goals.empty());
    for (const engine::LifetimeWatch& w : goals) {
        EXPECT_TRUE(w.Alive()) << "picked up before the ship came";
    }

    // Runs 73 frames, enough for one pass to end and the waiting request to start. The same wait
    // again finishes the second pass, which clears the flag and puts the large ship back, hidden,
    // at its start marker.
    s.Seconds(1.2f);
    // The first pass is over: the second request has the ship now.
    EXPECT_EQ(CountLines("Missing audio clip: rocketGoalPickup"), 2);
    s.Seconds(1.2f);
    EXPECT_FALSE(fx.isShipAnimating);
    EXPECT_FALSE(s.space->extraLargeShip->GetObject().ActiveSelf());
    EXPECT_LT(
        (s.space->extraLargeShip->Position() - s.space->goalPickupStart->Position()).Magnitude(),
        1.0f);

    s.Seconds(6.0f);
    // The ship came back along its return path to the planet.
    EXPECT_LT((s.space->ship->Position() - planetAt).Magnitude(), 1.0f);
    for (const engine::LifetimeWatch& w : goals) {
        EXPECT_FALSE(w.Alive()) << "never reached the ship";
    }
    EXPECT_EQ(CountLines("Ship flyby"), 0);
}
