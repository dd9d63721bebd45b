// Idle hints, a won level and the progress a restarted game finds.

#include "BoardSearch.h"
#include "ScenarioGame.h"

#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "level/LevelManager.h"
#include "presentation/Goal.h"
#include "presentation/GoalsContainer.h"
#include "presentation/Piece.h"
#include "presentation/VisualBoardManager.h"
#include "save/GameSaveData.h"
#include "save/PlayerSaveState.h"
#include "shell/OrbitAPI.h"
#include "stage/GameUI.h"
#include "stage/OrbitConstants.h"
#include "ui/OrbitWindow.h"

#include <gtest/gtest.h>

#include <string>

using scenario::ScenarioGame;

namespace {

/// The board piece whose picture is shaking, if any.
OrbitUI::Piece* ShakingPiece(const ScenarioGame& game) {
    for (int row = 0; row < 7; ++row) {
        for (int column = 0; column < 7; ++column) {
            OrbitUI::Piece* piece = game.PieceAt(column, row);
            if (piece && piece->image &&
                engine::TweenManager::Default().IsTweening(&piece->image->GetTransform())) {
                return piece;
            }
        }
    }
    return nullptr;
}

/// Counts the main loop's level cycles, running the level manager's own cycle each time.
void CountCycles(ScenarioGame& game, int& cycles) {
    game.Api().SetLevelCycle([&game, &cycles] {
        ++cycles;
        return game.Level().Update();
    });
}

/// Leaves the level one removed piece short of its goals: the colour goals met, the match-any
/// goal (the first) at 1.
void LeaveOnePieceToGo(ScenarioGame& game) {
    const std::vector<OrbitUI::Goal*>& goals = game.Scene().ui->goalsContainer->goals;
    for (size_t i = 0; i < goals.size(); ++i) {
        const int left = i == 0 ? 1 : 0;
        game.Level().UpdateGoalBackendTarget(goals[i]->id, left, false);
        game.Level().UpdateGoal(goals[i]->id, left, false);
    }
}

} // namespace

TEST(LevelFlowTest, AnIdleBoardHintsAfterTheHintCountOfCyclesAndATouchRestartsTheCount) {
    ScenarioGame game;
    ASSERT_TRUE(game.RunUntilPlaying());
    const int hintAfter = OrbitConstants::I()->MAX_FRAMES_UNTIL_HINT + 1;
    const int enough = 10 * hintAfter;
    int cycles = 0;
    CountCycles(game, cycles);
    const auto hinting = [&] { return ShakingPiece(game) != nullptr; };
    const auto calm = [&] { return ShakingPiece(game) == nullptr; };

    // From one hint to the next the board stays idle for exactly the hint count of cycles.
    ASSERT_TRUE(game.RunUntil(hinting, enough));
    cycles = 0;
    ASSERT_TRUE(game.RunUntil(calm, enough));
    ASSERT_TRUE(game.RunUntil(hinting, enough));
    EXPECT_EQ(cycles, hintAfter);
    EXPECT_TRUE(ShakingPiece(game)->HasMatch());

    // A touch that is no swipe, shortly before the next hint is due, starts the count again.
    cycles = 0;
    ASSERT_TRUE(game.RunUntil([&] { return cycles >= hintAfter - 20; }, enough));
    game.Press(3, 3);
    const int touchedAt = cycles;
    game.Release();
    ASSERT_TRUE(game.RunUntil(hinting, enough));
    EXPECT_GE(cycles - touchedAt, hintAfter - 2);
}

TEST(LevelFlowTest, AMoveThatMeetsTheGoalsWinsAndTheNextLaunchResumesTheProgress) {
    ScenarioGame::Options options;
    int savedLevel = 0;
    int savedScore = 0;
    {
        ScenarioGame game(options);
        ASSERT_TRUE(game.RunUntilPlaying());
        LeaveOnePieceToGo(game);
        game.Frames(2);
        EXPECT_FALSE(game.Level().IsLevelWon());
        int cycles = 0;
        CountCycles(game, cycles);
        const std::optional<scenario::SwipeChoice> swipe =
            scenario::FindMatchingSwipe(scenario::ModelTypes(game));
        ASSERT_TRUE(swipe.has_value());
        game.Swipe(swipe->from.column, swipe->from.row, swipe->to.column, swipe->to.row);
        // The cycle that plays the move back judges the level at its end: no cycle starts in
        // between.
        int playedIn = -1;
        ASSERT_TRUE(game.RunUntil(
            [&] {
                if (playedIn < 0 && game.Visual().isAnimationRunning) {
                    playedIn = cycles;
                }
                return game.Level().GetLevel() == 1;
            },
            3000));
        EXPECT_EQ(cycles, playedIn);
        // The player closes the level-complete window; the next level starts.
        OrbitUI::SuccessWindow* success = game.Scene().ui->windowMissionSuccess;
        ASSERT_NE(success, nullptr);
        ASSERT_TRUE(game.RunUntil([&] { return success->IsOpen(); }, 600));
        game.Tap(success->button->GetObject());
        ASSERT_TRUE(game.RunUntilPlaying());
        EXPECT_FALSE(success->IsOpen());
        EXPECT_EQ(game.Level().GetMovesLeft(), game.Level().GetMovesAllowed(1))
            << "the shuffle at the level's start costs no move";
        savedLevel = game.Level().GetLevel();
        savedScore = game.Level().GetScore();
        EXPECT_GT(savedScore, 0);

        // Both stores hold the progress.
        engine::PreferenceStore& local = PlayerSaveState::Preferences();
        EXPECT_EQ(local.GetInt("level", -1), savedLevel);
        EXPECT_EQ(local.GetInt("score", -1), savedScore);
        ASSERT_NE(PlayerSaveState::gameSaveData, nullptr);
        int32_t portable = -1;
        EXPECT_TRUE(PlayerSaveState::gameSaveData->GetInt("level", portable));
        EXPECT_EQ(portable, savedLevel);
        EXPECT_TRUE(PlayerSaveState::gameSaveData->GetInt("score", portable));
        EXPECT_EQ(portable, savedScore);
    }
    ScenarioGame again(options);
    ASSERT_TRUE(again.RunUntilPlaying());
    EXPECT_EQ(again.Level().GetLevel(), savedLevel);
    EXPECT_EQ(again.Level().GetScore(), savedScore);
    // Moves are not stored: a resumed level gives the moves of its number.
    EXPECT_EQ(again.Level().GetMovesLeft(), again.Level().GetMovesAllowed(savedLevel));
}
