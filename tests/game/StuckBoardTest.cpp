// A board left without a possible swap is shuffled for free, and the player is told.
#include "LevelTestScene.h"
#include "board/BoardPieceAnimationData.h"
#include "engine/DebugLog.h"
#include "engine/time/Time.h"
#include "presentation/BoardNotice.h"
#include "tutorial/TutorialSystem.h"

#include <gtest/gtest.h>

using level_test::LevelScene;
using level_test::Packets;

namespace {

/// Colours shift by three per row: no two equal pieces touch, and no swap lines three up.
const std::string NO_MOVE_BOARD = "7,7\n"
                                  "0,1,2,3,4,5,0\n"
                                  "3,4,5,0,1,2,3\n"
                                  "0,1,2,3,4,5,0\n"
                                  "3,4,5,0,1,2,3\n"
                                  "0,1,2,3,4,5,0\n"
                                  "3,4,5,0,1,2,3\n"
                                  "0,1,2,3,4,5,0\n";

// Starts each test from a running level with a hidden notice. The front-end and start-up routines
// are run to their end in the constructor, so neither is still playing when a test makes its move.
struct StuckScene : LevelScene {
    StuckScene() {
        engine::SceneObject* object = AddBox("notice", 0, 800, 1080, 100);
        notice = object->AddComponent<OrbitUI::BoardNotice>();
        notice->text = AddBox("text", 0, 0, 1080, 100, object)->AddComponent<engine::Text>();
        object->SetActive(false);
        EXPECT_TRUE(Run(level->SetupFrontend()));
        EXPECT_TRUE(Run(level->StartGame()));
        // Drops what start-up logged, so later checks for a shuffle line, present or absent, see
        // only what the test itself caused.
        engine::DebugLog::ClearRing();
    }

    /// A real swap whose packets the player's move will play, with the model then left on
    /// `board` as if that swap had brought it there.
    void PlaySwapOnto(const std::string& board) {
        const Packets packets = FirstValidSwap();
        // The swap has to be taken before the board is set: the other way round, the stuck board
        // would offer no swap and the packets would come back empty. A fatal assertion here leaves
        // only this helper, and the calling test goes on.
        ASSERT_FALSE(packets.empty());
        ASSERT_TRUE(level->tutorialSystem->SetBoard(board));
        facade->ProcessBoardMoves(packets, *Ux(), false);
    }

    bool PiecesShowTheModel() {
        const BoardDataArray& layout =
            Boards().State().CreateNewBoardFromCurrentBoardMesh()->mTypeLayoutArray;
        for (int y = 0; y < 7; ++y) {
            for (int x = 0; x < 7; ++x) {
                OrbitUI::Piece* piece = board->GetPiece(x, y);
                // The piece grid is read by column then row, the layout by row then column. A
                // missing piece counts as a mismatch.
                if (!piece || piece->imageType != static_cast<int>(layout.At(y, x).type)) {
                    return false;
                }
            }
        }
        return true;
    }

    OrbitUI::BoardNotice* notice = nullptr;
};

bool PlayedAShuffle(const Packets& packets) {
    // One shuffle step in any packet is enough, because a shuffle may follow the steps of the swap
    // that came before it.
    for (const auto& packet : packets) {
        for (const BoardPieceAnimationData& step : packet.mAnimationStepsList) {
            if (step.mType == BoardPieceAnimationType::SHUFFLE) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

TEST(StuckBoardTest, AMoveThatLeavesNoSwapIsFollowedByAFreeShuffleAndANotice) {
    StuckScene s;
    s.PlaySwapOnto(NO_MOVE_BOARD);
    ASSERT_FALSE(s.level->HasPossibleMove());

    engine::RoutineRunner& runner = engine::RoutineRunner::Default();
    const engine::RoutineHandle cycle = runner.Start(s.level->Update());
    // The cycle is started on the runner instead of being run to its end, so the notice can be
    // caught as it appears and its starting time taken.
    ASSERT_TRUE(s.RunUntil([&] { return s.notice->IsShowing(); }, 600));
    const double shownAt = engine::Time::UnscaledTime();
    EXPECT_EQ(s.notice->text->GetText(), "No moves left: shuffling");
    ASSERT_TRUE(s.RunUntil([&] { return !runner.IsRunning(cycle); }, 600));

    EXPECT_EQ(s.level->GetMovesLeft(), 19) << "the swap costs a move, the shuffle none";
    EXPECT_EQ(s.progress->textMovesLeft->GetText(), "19 moves left");
    EXPECT_TRUE(PlayedAShuffle(s.vbm->currentPacketsProcessing));
    EXPECT_TRUE(s.vbm->queue.empty());
    EXPECT_TRUE(s.level->HasPossibleMove());
    EXPECT_TRUE(s.PiecesShowTheModel());
    EXPECT_TRUE(engine::DebugLog::Contains("No possible move left on the board: shuffle 1"));
    EXPECT_TRUE(s.InputOn());

    // The notice runs on its own clock and may outlast the cycle, so its end is waited for
    // separately and measured from the time it was first seen.
    ASSERT_TRUE(s.RunUntil([&] { return !s.notice->IsShowing(); }, 600));
    EXPECT_NEAR(engine::Time::UnscaledTime() - shownAt, LevelManager::NO_MOVES_NOTICE_SECONDS, 0.1);

    // The next cycle plays nothing and shuffles nothing.
    ASSERT_TRUE(s.Run(s.level->Update()));
    EXPECT_EQ(s.level->GetMovesLeft(), 19);
    EXPECT_FALSE(s.notice->IsShowing());
}

TEST(StuckBoardTest, ABoardWithASwapLeftIsLeftAlone) {
    StuckScene s;
    const Packets packets = s.FirstValidSwap();
    ASSERT_FALSE(packets.empty());
    // Unlike PlaySwapOnto, the model stays as the swap left it, so the cycle meets an ordinary
    // board. The next assertion makes sure that board still has a move.
    s.facade->ProcessBoardMoves(packets, *s.Ux(), false);
    ASSERT_TRUE(s.level->HasPossibleMove());

    ASSERT_TRUE(s.Run(s.level->Update()));
    EXPECT_EQ(s.level->GetMovesLeft(), 19);
    EXPECT_FALSE(PlayedAShuffle(s.vbm->currentPacketsProcessing));
    EXPECT_FALSE(s.notice->IsShowing());
    EXPECT_FALSE(engine::DebugLog::Contains("No possible move left"));
}

TEST(StuckBoardTest, ALevelWonOnTheMoveIsJudgedBeforeTheBoardIsChecked) {
    StuckScene s;
    s.PlaySwapOnto(NO_MOVE_BOARD);
    // Both conditions now hold at once, goals met and no swap left, so the order in which the
    // cycle judges them decides what the player sees.
    s.MeetGoals();

    engine::RoutineRunner& runner = engine::RoutineRunner::Default();
    const engine::RoutineHandle cycle = runner.Start(s.level->Update());
    ASSERT_TRUE(s.RunUntil([&] { return s.success->IsOpen(); }, 1200));
    EXPECT_FALSE(s.notice->IsShowing());
    // The cycle is still running behind the success window, and closing the window lets it reach
    // its end.
    s.success->Close();
    ASSERT_TRUE(s.RunUntil([&] { return !runner.IsRunning(cycle); }, 600));
    EXPECT_EQ(s.level->GetLevel(), 1);
    EXPECT_FALSE(engine::DebugLog::Contains("No possible move left"))
        << "the next level's own shuffle replaces the board";
    ASSERT_EQ(s.vbm->queue.size(), 1u);
}

TEST(StuckBoardTest, AStuckBossBoardKeepsItsAnimalAndRecoloursOnlyPlainPiecesWithoutLines) {
    StuckScene s;
    s.constants->BOSS_FREQUENCY = {-1, 0}; // every level from 2 on
    s.level->playerProgressManager->UpdateLevel(3, false);
    ASSERT_TRUE(s.level->IsBossLevel());
    s.level->bossManager->hasRunTutorial = true;
    std::string board = NO_MOVE_BOARD;
    // The search runs from the end because "0,1,2" occurs in every row. The last match is the
    // start of row 6, so column 1 of that row turns from 1 into 6; a search from the front would
    // change row 0.
    board.replace(board.rfind("0,1,2"), 5, "0,6,2"); // an animal on (1, 6)
    ASSERT_TRUE(s.level->tutorialSystem->SetBoard(board));
    ASSERT_FALSE(s.level->HasPossibleMove());
    const int moves = s.level->GetMovesLeft();

    // An empty move gives the cycle something to process without costing a move, so the count
    // taken just before must still hold afterwards.
    s.level->ProcessBoardMove({}, s.Ux(), false);
    ASSERT_TRUE(s.Run(s.level->Update()));

    EXPECT_TRUE(s.level->HasPossibleMove());
    EXPECT_EQ(s.level->GetMovesLeft(), moves);
    EXPECT_TRUE(s.PiecesShowTheModel());
    const BoardDataArray layout =
        s.Boards().State().CreateNewBoardFromCurrentBoardMesh()->mTypeLayoutArray;
    EXPECT_EQ(layout.At(6, 1).type, 6u) << "the animal stays where it was";
    const auto type = [&](int row, int column) { return layout.At(row, column).type; };
    for (int row = 0; row < 7; ++row) {
        for (int column = 0; column < 7; ++column) {
            // Each cell is compared with the two before it, so a line is found at its third cell:
            // three equal pieces in columns 4 to 6 are caught at column 6. Columns 0 and 1 cannot
            // end a line.
            if (column >= 2) {
                EXPECT_FALSE(type(row, column) == type(row, column - 1) &&
                             type(row, column) == type(row, column - 2))
                    << "line in row " << row;
            }
            if (row >= 2) {
                EXPECT_FALSE(type(row, column) == type(row - 1, column) &&
                             type(row, column) == type(row - 2, column))
                    << "line in column " << column;
            }
        }
    }
}
