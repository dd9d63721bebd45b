// A swipe on the real game, from the finger to the judged level.

#include "BoardSearch.h"
#include "ScenarioGame.h"

#include "board/BoardMessageSwapResponsePacket.h"
#include "board/BoardPieceAnimationData.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "level/LevelManager.h"
#include "presentation/Board.h"
#include "presentation/Goal.h"
#include "presentation/GoalsContainer.h"
#include "presentation/Piece.h"
#include "presentation/VisualBoardManager.h"
#include "stage/GameUI.h"
#include "ui/OrbitGrid.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

using scenario::Cell;
using scenario::ScenarioGame;

namespace {

bool Highlighted(const OrbitUI::Piece* piece) {
    return piece && piece->highlight && piece->highlight->GetObject().ActiveSelf();
}

/// Points for one removal step of n pieces.
int PointsFor(int n) {
    static const std::map<int, int> table = {{0, 0}, {1, 25}, {2, 50}, {3, 30}, {4, 60}, {5, 100}};
    const auto found = table.find(n);
    return found != table.end() ? found->second : n * 25;
}

std::set<const OrbitUI::Piece*> OnBoard(const ScenarioGame& game) {
    std::set<const OrbitUI::Piece*> pieces;
    for (int row = 0; row < 7; ++row) {
        for (int column = 0; column < 7; ++column) {
            pieces.insert(game.PieceAt(column, row));
        }
    }
    return pieces;
}

std::map<std::string, int> GoalCounts(const ScenarioGame& game) {
    std::map<std::string, int> counts;
    for (const OrbitUI::Goal* goal : game.Scene().ui->goalsContainer->goals) {
        counts[goal->id] = goal->targetBackendCount;
    }
    return counts;
}

std::string MatchAnyId(const ScenarioGame& game) {
    return game.Scene().board->grid->matchAnySprite->name;
}

std::string SpriteNameOf(const ScenarioGame& game, int type) {
    return game.PieceAt(0, 0)->GetSprite(type)->name;
}

/// Everything seen while one move plays back, frame by frame.
struct Playback {
    VisualBoardManager::Packets packets;
    /// Score after every frame in which it changed.
    std::vector<int> scoreSteps;
    /// Input was off in every frame in which a removal step scored.
    bool inputOffAtEveryRemoval = true;
    /// Times input came back on while the move played.
    int inputReturns = 0;
    int framesPlaying = 0;
};

Playback PlayOut(ScenarioGame& game) {
    Playback seen;
    int score = game.Level().GetScore();
    bool wasOn = game.InputOn();
    game.RunUntil(
        [&] {
            VisualBoardManager& visual = game.Visual();
            const bool playing = visual.isAnimationRunning || !visual.queue.empty();
            if (visual.isAnimationRunning) {
                // The move's own packets, taken once it has started to play.
                if (seen.framesPlaying++ == 0) {
                    seen.packets = visual.currentPacketsProcessing;
                }
            }
            seen.inputReturns += !wasOn && game.InputOn() ? 1 : 0;
            wasOn = game.InputOn();
            if (game.Level().GetScore() != score) {
                score = game.Level().GetScore();
                seen.scoreSteps.push_back(score);
                seen.inputOffAtEveryRemoval = seen.inputOffAtEveryRemoval && !game.InputOn();
            }
            return !playing && seen.framesPlaying > 0 && game.InputOn();
        },
        3000);
    return seen;
}

class SwapRoadTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(game.RunUntilPlaying()); }
    ScenarioGame game;
};

} // namespace

TEST_F(SwapRoadTest, FirstBoardIsPlayableAndShowsTheModel) {
    std::string why;
    EXPECT_TRUE(game.ViewMatchesModel(&why)) << why;
    EXPECT_TRUE(scenario::FindMatchingSwipe(scenario::ModelTypes(game)).has_value());
    EXPECT_EQ(game.Level().GetLevel(), 0);
    EXPECT_EQ(game.Level().GetMovesLeft(), game.Level().GetMovesAllowed(0));
    EXPECT_GT(game.Level().GetMovesLeft(), 0);
    // A real goal besides the match-any one, none met yet.
    const std::map<std::string, int> goals = GoalCounts(game);
    EXPECT_GE(goals.size(), 2u);
    for (const auto& [id, count] : goals) {
        EXPECT_GT(count, 0) << id;
    }
}

TEST_F(SwapRoadTest, PressHighlightsTheLineAndASwipePlaysOneMoveThroughTheLevel) {
    const std::optional<scenario::SwipeChoice> swipe =
        scenario::FindMatchingSwipe(scenario::ModelTypes(game));
    ASSERT_TRUE(swipe.has_value());
    const int movesBefore = game.Level().GetMovesLeft();
    const std::map<std::string, int> goalsBefore = GoalCounts(game);
    const std::set<const OrbitUI::Piece*> piecesBefore = OnBoard(game);
    const int scoreBefore = game.Level().GetScore();

    game.Press(swipe->from.column, swipe->from.row);
    for (const Cell partner : swipe->partners) {
        EXPECT_TRUE(Highlighted(game.PieceAt(partner.column, partner.row)))
            << "partner at " << partner.column << "," << partner.row;
    }
    game.DragTo(swipe->to.column, swipe->to.row);
    game.Release();
    const Playback seen = PlayOut(game);

    // The turn came through the facade as packets of steps, the first a swap of the two cells.
    ASSERT_FALSE(seen.packets.empty());
    const BoardPieceAnimationData& first = seen.packets.front().mAnimationStepsList.front();
    EXPECT_EQ(first.mType, BoardPieceAnimationType::SWAP);
    // Input went off for the whole move and came back once, at its end.
    EXPECT_TRUE(seen.inputOffAtEveryRemoval);
    EXPECT_EQ(seen.inputReturns, 1);
    EXPECT_TRUE(game.InputOn());
    EXPECT_EQ(game.Level().GetMovesLeft(), movesBefore - 1);
    EXPECT_FALSE(Highlighted(game.PieceAt(swipe->partners[0].column, swipe->partners[0].row)));

    // The score rose once per removal step, by that step's points.
    std::vector<int> expectedScores;
    std::map<int, int> removedByType;
    int removed = 0;
    int score = scoreBefore;
    for (const BoardMessageSwapResponsePacket& packet : seen.packets) {
        for (const BoardPieceAnimationData& step : packet.mAnimationStepsList) {
            if (step.mType != BoardPieceAnimationType::REMOVE) {
                continue;
            }
            score += PointsFor(static_cast<int>(step.mMovesList.size()));
            expectedScores.push_back(score);
            for (const BoardPieceMoves& move : step.mMovesList) {
                ++removedByType[move.mStartType];
                ++removed;
            }
        }
    }
    ASSERT_GE(removed, 3);
    EXPECT_EQ(seen.scoreSteps, expectedScores);
    EXPECT_EQ(game.Level().GetScore(), score);

    // Every removed piece counts for the match-any goal, then for its own colour's goal.
    const std::map<std::string, int> goalsAfter = GoalCounts(game);
    const std::string any = MatchAnyId(game);
    ASSERT_TRUE(goalsBefore.count(any));
    // Once each, also a piece whose colour has no goal and so falls back to the first goal.
    EXPECT_EQ(goalsAfter.at(any), std::max(0, goalsBefore.at(any) - removed));
    for (const auto& [id, before] : goalsBefore) {
        if (id == any) {
            continue;
        }
        int own = 0;
        for (const auto& [type, count] : removedByType) {
            own += SpriteNameOf(game, type) == id ? count : 0;
        }
        EXPECT_EQ(goalsAfter.at(id), std::max(0, before - own)) << id;
    }

    // The fills reused the removed pieces: the same 49 objects stand on the board.
    EXPECT_EQ(OnBoard(game), piecesBefore);
    EXPECT_TRUE(game.Visual().removedPieces.empty());
    std::string why;
    EXPECT_TRUE(game.ViewMatchesModel(&why)) << why;
}

TEST_F(SwapRoadTest, EveryMoveOfAShortGameLeavesTheViewEqualToTheModel) {
    for (int move = 0; move < 6; ++move) {
        const std::optional<scenario::SwipeChoice> swipe =
            scenario::FindMatchingSwipe(scenario::ModelTypes(game));
        ASSERT_TRUE(swipe.has_value()) << "move " << move;
        const int movesBefore = game.Level().GetMovesLeft();
        game.Swipe(swipe->from.column, swipe->from.row, swipe->to.column, swipe->to.row);
        PlayOut(game);
        if (game.Level().GetLevel() != 0) {
            break; // won: the next level has its own moves
        }
        EXPECT_EQ(game.Level().GetMovesLeft(), movesBefore - 1) << "move " << move;
        std::string why;
        ASSERT_TRUE(game.ViewMatchesModel(&why)) << "move " << move << ": " << why;
    }
}

TEST_F(SwapRoadTest, ASwapThatMatchesNothingGoesThereAndBackForFree) {
    const std::optional<scenario::SwipeChoice> swipe =
        scenario::FindDeadSwipe(scenario::ModelTypes(game));
    ASSERT_TRUE(swipe.has_value());
    OrbitUI::Piece* moving = game.PieceAt(swipe->from.column, swipe->from.row);
    const engine::Vector3 home = moving->GetTransform().Position();
    const engine::Vector3 away =
        game.PieceAt(swipe->to.column, swipe->to.row)->GetTransform().Position();
    const int moves = game.Level().GetMovesLeft();
    const int score = game.Level().GetScore();
    const scenario::TypeGrid types = scenario::ModelTypes(game);

    game.Swipe(swipe->from.column, swipe->from.row, swipe->to.column, swipe->to.row);
    float closest = 1e9f;
    bool inputOff = false;
    game.RunUntil(
        [&] {
            const engine::Vector3 at = moving->GetTransform().Position();
            closest = std::min(closest, (at - away).Magnitude());
            inputOff = inputOff || !game.InputOn();
            return inputOff && game.InputOn() && !game.Visual().IsAnimating();
        },
        600);

    // It reached the neighbour's place and came home; nothing was spent or changed.
    EXPECT_TRUE(inputOff);
    EXPECT_LT(closest, 1.0f);
    EXPECT_LT((moving->GetTransform().Position() - home).Magnitude(), 0.5f);
    EXPECT_EQ(game.PieceAt(swipe->from.column, swipe->from.row), moving);
    EXPECT_EQ(game.Level().GetMovesLeft(), moves);
    EXPECT_EQ(game.Level().GetScore(), score);
    EXPECT_EQ(scenario::ModelTypes(game), types);
    std::string why;
    EXPECT_TRUE(game.ViewMatchesModel(&why)) << why;
}
