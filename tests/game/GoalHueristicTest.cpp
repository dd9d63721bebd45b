#include <gtest/gtest.h>

#include "content/PlayTuning.h"
#include "engine/Random.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "level/GoalHueristic.h"
#include "stage/OrbitConstants.h"

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using SpritePtr = GoalLevelSource::SpritePtr;

SpritePtr MakeSprite(std::string name) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = std::move(name);
    return sprite;
}

/// A level as the goal generation sees it: its kind and the sprites on a 7 x 7 board.
class FixedLevel : public GoalLevelSource {
public:
    bool IsBossLevel() const override { return boss; }
    int GetCagedGoalCount() const override { return caged; }
    std::vector<SpritePtr> GetBoardPieceSprites() const override { return board; }
    SpritePtr GetMatchAnySprite() const override { return matchAny; }

    /// Fills the board row by row, each cell showing colour (column + 2 row) mod colours.
    void Fill(int colours) {
        board.clear();
        for (int row = 0; row < 7; ++row) {
            for (int column = 0; column < 7; ++column) {
                board.push_back(colourSprites[static_cast<size_t>((column + 2 * row) % colours)]);
            }
        }
    }

    bool boss = false;
    int caged = 0;
    std::vector<SpritePtr> colourSprites = {MakeSprite("yellow"), MakeSprite("blue"),
                                            MakeSprite("red"),    MakeSprite("green"),
                                            MakeSprite("grey"),   MakeSprite("cyan")};
    std::vector<SpritePtr> board;
    SpritePtr matchAny = MakeSprite("match_any");
};

class GoalHueristicTest : public ::testing::Test {
protected:
    void SetUp() override {
        constants = scene.CreateObject("constants")->AddComponent<OrbitConstants>();
        level.Fill(6);
        engine::Random::InitState(10);
    }

    std::vector<std::string> Names(const GoalsData& data) const {
        std::vector<std::string> names;
        for (const SpritePtr& s : data.mGoalSprites) {
            names.push_back(s ? s->name : "<none>");
        }
        return names;
    }

    engine::Scene scene;
    OrbitConstants* constants = nullptr;
    FixedLevel level;
    GoalHueristic heuristic{level, true};
};

} // namespace

TEST_F(GoalHueristicTest, DifficultyClimbsTowardsEachBossLevel) {
    const float expected[] = {0.0f, 0.25f, 0.5f, 0.75f, 0.0f, 0.25f};
    for (int l = 0; l < 6; ++l) {
        EXPECT_FLOAT_EQ(heuristic.GetDifficulty(l), expected[l]) << "level " << l;
    }
    level.boss = true;
    EXPECT_FLOAT_EQ(heuristic.GetDifficulty(3), 1.0f);

    level.boss = false;
    constants->BOSS_FREQUENCY = {0, 5};
    EXPECT_EQ(heuristic.GetDifficulty(7), 0.0f); // no boss rhythm: no NaN into the targets
}

TEST_F(GoalHueristicTest, GoalCountGrowsWithTheLevelUpToTheColoursOnTheBoard) {
    struct Case {
        int level, colours, expected;
    };
    // 1 + trunc(0.5 ln(level^2 + 1)): steps at levels 3, 8, 21, 55, 149.
    const Case cases[] = {{0, 6, 1},   {2, 6, 1},  {3, 6, 2},   {7, 6, 2},  {8, 6, 3},
                          {20, 6, 3},  {21, 6, 4}, {54, 6, 4},  {55, 6, 5}, {149, 6, 6},
                          {900, 6, 6}, {21, 3, 3}, {900, 2, 2}, {55, 1, 1}};
    for (const Case& c : cases) {
        level.Fill(c.colours);
        EXPECT_EQ(heuristic.GetGoalCount(c.level), c.expected)
            << "level " << c.level << " with " << c.colours << " colours";
    }
    level.boss = true;
    EXPECT_EQ(heuristic.GetGoalCount(900), 1);
}

TEST_F(GoalHueristicTest, DefaultConstantsGiveTargetOneOnMultiplesOfTheBossFrequency) {
    for (int l : {0, 4, 8, 40, 400}) {
        GoalsData data = heuristic.GetSimpleGoalData(l);
        ASSERT_FALSE(data.mGoalTargets.empty());
        int colourGoals = static_cast<int>(data.mGoalTargets.size()) - 1;
        for (int i = 1; i <= colourGoals; ++i) {
            EXPECT_EQ(data.mGoalTargets[static_cast<size_t>(i)], 1) << "level " << l;
        }
        // The match-any goal: 1.2 times the colour goals.
        EXPECT_EQ(data.mGoalTargets[0], static_cast<int>(1.2f * static_cast<float>(colourGoals)));
        EXPECT_EQ(data.mGoalSprites[0], level.matchAny);
    }
    // The first level has only the match-any goal, at 0: complete before the first move.
    GoalsData first = heuristic.GetSimpleGoalData(0);
    EXPECT_EQ(first.mGoalTargets, std::vector<int>{0});
}

// What a player is asked for on a few levels of a game seeded so: the targets (the match-any
// goal's first) and the colours, with the play tuning and all six colours on the board. A change
// to the order of the draws, or to any of the formulas, changes these.
TEST_F(GoalHueristicTest, APlayerIsAskedForTheseGoals) {
    content::TuneForPlay(*constants);
    struct Case {
        uint64_t seed;
        int level;
        std::vector<int> targets;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {10, 3, {30, 13, 12}, {"match_any", "yellow", "red"}},
        {77, 11, {72, 22, 22, 16}, {"match_any", "cyan", "grey", "blue"}},
        {5, 30, {84, 19, 16, 15, 20}, {"match_any", "yellow", "cyan", "green", "grey"}},
        {1, 61, {79, 13, 12, 14, 13, 14}, {"match_any", "blue", "yellow", "cyan", "green", "grey"}},
    };
    for (const Case& c : cases) {
        engine::Random::InitState(c.seed);
        const GoalsData data = heuristic.GetSimpleGoalData(c.level);
        EXPECT_EQ(data.mGoalTargets, c.targets) << "level " << c.level;
        EXPECT_EQ(Names(data), c.names) << "level " << c.level;
    }
}

TEST_F(GoalHueristicTest, PieceSpritesAreTheBoardsDistinctSpritesInScanOrder) {
    level.Fill(6);
    level.board[0] = nullptr;            // a cell without a piece
    level.board[5] = MakeSprite("cyan"); // another sprite object with a name already seen
    std::vector<std::string> names;
    for (const SpritePtr& s : heuristic.GetPieceSprites()) {
        names.push_back(s->name);
    }
    // Row 0 holds colours 0..6 mod 6 from column 0; the empty cell drops yellow until row 2.
    EXPECT_EQ(names, (std::vector<std::string>{"blue", "red", "green", "grey", "cyan", "yellow"}));
}

TEST_F(GoalHueristicTest, PlayValuesGiveEveryLevelDistinctRealGoals) {
    content::TuneForPlay(*constants);
    for (int colours : {6, 4, 2}) {
        level.Fill(colours);
        for (int l = 0; l < 120; ++l) {
            SCOPED_TRACE("level " + std::to_string(l) + ", " + std::to_string(colours) +
                         " colours");
            GoalsData data = heuristic.GetSimpleGoalData(l);
            ASSERT_EQ(data.mGoalSprites.size(), data.mGoalTargets.size());
            ASSERT_GE(data.mGoalTargets.size(), 2u);
            EXPECT_LE(data.mGoalTargets.size() - 1, static_cast<size_t>(colours));
            EXPECT_EQ(data.mGoalSprites[0], level.matchAny);
            std::set<std::string> seen;
            int sum = 0;
            for (size_t i = 1; i < data.mGoalTargets.size(); ++i) {
                ASSERT_TRUE(data.mGoalSprites[i]);
                EXPECT_TRUE(seen.insert(data.mGoalSprites[i]->name).second) << "colour repeats";
                EXPECT_GE(data.mGoalTargets[i], 8);
                sum += data.mGoalTargets[i];
            }
            EXPECT_EQ(data.mGoalTargets[0], static_cast<int>(1.2f * static_cast<float>(sum)));
        }
    }
}

TEST_F(GoalHueristicTest, BossLevelHasOneGoalOfItsCagedPieces) {
    content::TuneForPlay(*constants);
    level.boss = true;
    level.caged = 3;
    for (int l : {4, 8, 36}) {
        uint64_t before = engine::Random::Generator().State();
        GoalsData data = heuristic.GetSimpleGoalData(l);
        EXPECT_EQ(data.mGoalTargets, std::vector<int>{3});
        EXPECT_EQ(Names(data), std::vector<std::string>{"cyan"}); // last distinct board sprite
        EXPECT_EQ(engine::Random::Generator().State(), before) << "a boss goal draws nothing";
    }
}

TEST_F(GoalHueristicTest, EmptyBoardGivesNoGoalsInsteadOfFailing) {
    level.board.assign(49, nullptr);
    EXPECT_TRUE(heuristic.GetSimpleGoalData(30).mGoalTargets.empty());
    EXPECT_TRUE(heuristic.GetRandomSprites(3)[0] == level.matchAny);
    level.boss = true;
    level.caged = 2;
    GoalsData boss = heuristic.GetSimpleGoalData(8);
    EXPECT_EQ(boss.mGoalTargets, std::vector<int>{2});
}
