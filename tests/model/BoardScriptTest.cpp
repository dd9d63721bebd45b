#include "BoardScriptParser.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Kind = BoardScriptCommand::Kind;

struct ParseCase {
    std::string line;
    std::string word;
    /// Empty when the line must parse; otherwise a piece of the expected error.
    std::string error;
};

const std::string ROW = "0,1,2,3,4,5,6";
const std::string BOARD =
    ROW + "/" + ROW + "/" + ROW + "/" + ROW + "/" + ROW + "/" + ROW + "/" + "8,7,6,5,4,3,2";

} // namespace

TEST(BoardScriptParser, AcceptsAndRefusesLines) {
    const ParseCase cases[] = {
        {"seed 10", "seed", ""},
        {"seed 18446744073709551615", "seed", ""},
        {"seed -1", "seed", "non-negative"},
        {"seed 18446744073709551616", "seed", "non-negative"},
        {"seed", "seed", "expects one number"},
        {"seed 1 2", "seed", "expects one number"},
        {"new", "new", ""},
        {"new now", "new", "no arguments"},
        {"  board\t", "board", ""},
        {"board\r", "board", ""},
        {"swap 1 2 1 3", "swap", ""},
        {"swap 1 2 1", "swap", "four numbers"},
        {"swap 1 2 1 x", "swap", "whole numbers"},
        {"swap 1 2 1 3.5", "swap", "whole numbers"},
        {"swap 1 2 1 99999999999", "swap", "whole numbers"},
        {"remove", "remove", ""},
        {"remove 0,0 6,6", "remove", ""},
        {"remove 0,0 6", "remove", "X,Y"},
        {"remove 0,0,1", "remove", "X,Y"},
        {"remove ,", "remove", "X,Y"},
        {"options 3 3", "options", ""},
        {"options 3", "options", "two numbers"},
        {"cage 0 0", "cage", ""},
        {"boss 3 2 6", "boss", ""},
        {"boss -3 2 6", "boss", "non-negative"},
        {"boss 3 2", "boss", "three numbers"},
        {"preblobs", "preblobs", ""},
        {"shuffle", "shuffle", ""},
        {"set " + BOARD, "set", ""},
        {"set " + ROW, "set", "7 rows"},
        {"set " + BOARD + "/" + ROW, "set", "7 rows"},
        {"set 0,1,2,3,4,5/" + BOARD.substr(ROW.size() + 1), "set", "expected 7"},
        {"set " + BOARD.substr(0, BOARD.size() - 1) + "a", "set", "not a type number"},
        {"set", "set", "one board"},
        {"", "", "empty line"},
        {"   ", "", "empty line"},
        {"jump 1", "jump", "unknown command 'jump'"},
        {"SWAP 1 2 1 3", "SWAP", "unknown command"},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.line);
        const BoardScriptParse parse = ParseBoardScriptLine(c.line);
        EXPECT_EQ(parse.command.word, c.word);
        if (c.error.empty()) {
            EXPECT_TRUE(parse.Ok()) << parse.error;
        } else {
            EXPECT_NE(parse.error.find(c.error), std::string::npos) << parse.error;
        }
    }
}

TEST(BoardScriptParser, ReadsTheArguments) {
    auto swap = ParseBoardScriptLine("swap 1 2 -1 3");
    EXPECT_EQ(swap.command.kind, Kind::SWAP);
    ASSERT_EQ(swap.command.cells.size(), 2u);
    EXPECT_EQ(swap.command.cells[0], (BoardScriptCommand::Cell{1, 2}));
    EXPECT_EQ(swap.command.cells[1], (BoardScriptCommand::Cell{-1, 3}));

    auto remove = ParseBoardScriptLine("remove 0,1 2,3 2,3");
    ASSERT_EQ(remove.command.cells.size(), 3u);
    EXPECT_EQ(remove.command.cells[1], (BoardScriptCommand::Cell{2, 3}));

    auto boss = ParseBoardScriptLine("boss 4 5 6");
    EXPECT_EQ(boss.command.goal, 4);
    ASSERT_EQ(boss.command.cells.size(), 1u);
    EXPECT_EQ(boss.command.cells[0], (BoardScriptCommand::Cell{5, 6}));

    EXPECT_EQ(ParseBoardScriptLine("seed 123").command.seed, 123u);

    // Rows are given bottom first: the last row of the text is row 6.
    auto set = ParseBoardScriptLine("set " + BOARD);
    EXPECT_EQ(set.command.types[0][0], 0);
    EXPECT_EQ(set.command.types[0][6], 6);
    EXPECT_EQ(set.command.types[6][0], 8);
    EXPECT_EQ(set.command.types[6][6], 2);
}
