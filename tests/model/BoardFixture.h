#pragma once

// A board manager on a board drawn in text (rows top first, one character per cell as in
// MeshBoards.h: Y B R G E C colours, W M K boss specials), and short texts of its packets.

#include "MeshBoards.h"
#include "board/BoardDataUtils.h"
#include "board/BoardInvariants.h"
#include "board/BoardManager.h"
#include "engine/DebugLog.h"
#include "engine/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace boardfixture {

/// A board without any line of three: row r, column c holds colour (c + 2r) mod 6.
inline const std::vector<std::string> BASE = {
    "YBRGECY", // row 6
    "ECYBRGE", // row 5
    "RGECYBR", // row 4
    "YBRGECY", // row 3
    "ECYBRGE", // row 2
    "RGECYBR", // row 1
    "YBRGECY", // row 0
};

/// BASE with one swap to a line: the R at (5,3) onto (4,3) makes the line (2,3) (3,3) (4,3).
inline const std::vector<std::string> ONE_LINE = {
    "YBRGECY", // row 6
    "ECYBRGE", // row 5
    "RGECYBR", // row 4
    "YBRRERY", // row 3
    "ECYBRGE", // row 2
    "RGECYBR", // row 1
    "YBRGECY", // row 0
};

inline BoardDataArray ToBoardData(const std::vector<std::string>& rowsTopFirst) {
    const auto rows = static_cast<int32_t>(rowsTopFirst.size());
    BoardDataArray board(rows, rows == 0 ? 0 : static_cast<int32_t>(rowsTopFirst[0].size()));
    for (int32_t line = 0; line < rows; ++line) {
        const std::string& text = rowsTopFirst[static_cast<size_t>(line)];
        for (int32_t column = 0; column < static_cast<int32_t>(text.size()); ++column) {
            board.Set(rows - 1 - line, column,
                      BoardData(static_cast<uint32_t>(meshboards::TypeOf(text[column])), 0, 0));
        }
    }
    return board;
}

/// "(x,y)" cells of a step's moves, ends joined by '>' when the move has both.
inline std::string Cells(const BoardPieceAnimationData& step) {
    std::string text;
    for (const BoardPieceMoves& move : step.mMovesList) {
        if (!text.empty()) {
            text += ' ';
        }
        auto cell = [](const CellIndex& c) {
            return "(" + std::to_string(c[0]) + "," + std::to_string(c[1]) + ")";
        };
        if (move.mStart != OFF_BOARD_CELL) {
            text += cell(move.mStart);
        }
        if (move.mStart != OFF_BOARD_CELL && move.mEnd != OFF_BOARD_CELL) {
            text += '>';
        }
        if (move.mEnd != OFF_BOARD_CELL) {
            text += cell(move.mEnd);
        }
    }
    return text;
}

/// The kinds of a packet's steps, e.g. "SWAP REMOVE FALL FILL".
inline std::string Steps(const BoardMessageSwapResponsePacket& packet) {
    std::string text;
    for (const BoardPieceAnimationData& step : packet.mAnimationStepsList) {
        if (!text.empty()) {
            text += ' ';
        }
        text += std::string(ToString(step.mType));
    }
    return text;
}

inline std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) {
        text += line + "\n";
    }
    return text;
}

class BoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Random::InitState(10);
        mManager = std::make_unique<BoardManager>();
    }

    /// Puts a drawn board on the live mesh; the drawing must hold no line of three unless the
    /// test says so.
    void SetBoard(const std::vector<std::string>& rowsTopFirst, bool mayHoldLines = false) {
        const BoardPacketList packets = mManager->ChangeFullBoard(ToBoardData(rowsTopFirst));
        ASSERT_EQ(packets.size(), 1u);
        ASSERT_EQ(meshboards::Draw(Mesh()), rowsTopFirst);
        if (!mayHoldLines) {
            ASSERT_EQ(Join(BoardInvariants::CheckNoLines(Mesh())), "");
        }
    }

    BoardManagerStateBasic& State() { return mManager->State(); }
    MatchingMesh& Mesh() { return State().Mesh(); }
    int32_t ObjectAt(int32_t x, int32_t y) {
        return Mesh().matchingVertices[static_cast<size_t>(Mesh().toVertexID(y, x))].objectID;
    }
    int32_t TypeAt(int32_t x, int32_t y) {
        return State().Converter().ConvertVertexToType(Mesh().toVertexID(y, x));
    }
    /// Starts a boss battle whose first animal (type M) stands on (x, y).
    void StartBoss(int32_t x, int32_t y, int32_t goal = 3) {
        BossLevelData boss;
        boss.typeToCage = 7;
        boss.cagedGoalCount = goal;
        boss.cageStartPosition = {x, y};
        BoardPacketList packets;
        mManager->InitializeBossBattle(0, boss, packets);
        ASSERT_EQ(packets.size(), 1u);
    }
    void ExpectSound(const BoardPacketList& packets) {
        EXPECT_EQ(Join(BoardInvariants::CheckAfterTurn(State(), packets)), "");
    }

    std::unique_ptr<BoardManager> mManager;
};

} // namespace boardfixture
