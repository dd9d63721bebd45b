/*
 * Feeds command lines to the parser alone and then to a whole BoardScript, and compares the parsed
 * fields and the JSON answers with what is expected. The parser tests need no board and cover form
 * only: words, argument counts and number ranges. The script tests keep one BoardScript for a run
 * of lines, and its board carries over from line to line, so the order of lines matters and "new"
 * has to come before commands that use the board. Answers are read by their position in the run,
 * often against an earlier answer.
 */
#include "BoardScript.h"
#include "BoardScriptParser.h"
#include "board/BoardManager.h"
#include "core/GameManager.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace {

using Kind = BoardScriptCommand::Kind;

// The word is expected for refused lines too, so that an error can still be tied to its command.
struct ParseCase {
    std::string line;
    std::string word;
    /// Empty when the line must parse; otherwise a piece of the expected error.
    std::string error;
};

const std::string ROW = "0,1,2,3,4,5,6";
// Six equal rows and a reversed one, so that a reader that takes the rows from the wrong end is
// noticed. It is built from ROW and must stay below it, since constants in a file are initialized
// in order.
const std::string BOARD =
    ROW + "/" + ROW + "/" + ROW + "/" + ROW + "/" + ROW + "/" + ROW + "/" + "8,7,6,5,4,3,2";

} // namespace

TEST(BoardScriptParser, AcceptsAndRefusesLines) {
    // Limits are tried from both sides: 18446744073709551615 is the largest unsigned 64-bit number
    // and parses, one more is refused. The short-row case cuts the first row and its slash off
    // BOARD and puts six types in their place, so the board still has seven rows and only the row
    // length is wrong.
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
            // Only a piece of the error is looked for, so the rest of its wording may change
            // freely.
            EXPECT_NE(parse.error.find(c.error), std::string::npos) << parse.error;
        }
    }
}

TEST(BoardScriptParser, ReadsTheArguments) {
    auto swap = ParseBoardScriptLine("swap 1 2 -1 3");
    EXPECT_EQ(swap.command.kind, Kind::SWAP);
    ASSERT_EQ(swap.command.cells.size(), 2u);
    EXPECT_EQ(swap.command.cells[0], (BoardScriptCommand::Cell{1, 2}));
    // A negative cell is fine for the parser, which does not know the board's size; BoardScript
    // refuses it later.
    EXPECT_EQ(swap.command.cells[1], (BoardScriptCommand::Cell{-1, 3}));

    auto remove = ParseBoardScriptLine("remove 0,1 2,3 2,3");
    // The repeated cell is kept, so the list has three entries and not two.
    ASSERT_EQ(remove.command.cells.size(), 3u);
    EXPECT_EQ(remove.command.cells[1], (BoardScriptCommand::Cell{2, 3}));

    auto boss = ParseBoardScriptLine("boss 4 5 6");
    // The goal comes first and the cell after it: 4 is the goal, (5, 6) the cell.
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

namespace {

// No line of three anywhere; moving the YELLOW at (2, 1) down makes one on the bottom row.
const std::string QUIET_BOARD = "0,0,1,2,3,4,5/2,3,0,4,5,1,2/4,5,0,1,2,3,4/0,1,2,3,4,5,0/"
                                "2,3,4,5,0,1,2/4,5,0,1,2,3,4/0,1,2,3,4,5,0";

std::vector<nlohmann::json> RunAll(BoardScript& script, const std::vector<std::string>& lines) {
    std::vector<nlohmann::json> answers;
    for (const auto& line : lines) {
        // Parsing the text again proves that each answer is valid JSON, as a malformed one throws
        // and fails the test.
        answers.push_back(nlohmann::json::parse(script.RunToText(line)));
    }
    return answers;
}

// Adds up the moves of one step type over all packets, cascades included, so totals of a whole
// turn can be compared.
int CountMoves(const nlohmann::json& packets, const std::string& type) {
    int count = 0;
    for (const auto& packet : packets) {
        for (const auto& step : packet["steps"]) {
            if (step["type"] == type) {
                count += static_cast<int>(step["moves"].size());
            }
        }
    }
    return count;
}

} // namespace

TEST(BoardScript, EveryLineGetsOneAnswerWithItsNumber) {
    BoardScript script;
    // The two bytes after the board are not valid UTF-8, which JSON text must be, so the error
    // answer has to be written without passing them on raw.
    const auto answers = RunAll(script, {"board", "swap 0 0 1 0", "seed 3", "new", "",
                                         "set " + QUIET_BOARD + "\xff\xfe", "board\r", "jump"});
    const char* words[] = {"board", "swap", "seed", "new", "", "set", "board", "jump"};
    for (std::size_t i = 0; i < answers.size(); ++i) {
        // Numbers start at 1, and empty or refused lines count as well: the empty line is answer 4
        // and carries number 5.
        EXPECT_EQ(answers[i]["line"], i + 1);
        EXPECT_EQ(answers[i]["cmd"], words[i]);
    }
    EXPECT_EQ(answers[0]["error"], "no board yet: start with new");
    EXPECT_EQ(answers[1]["error"], "no board yet: start with new");
    EXPECT_FALSE(answers[2].contains("error"));
    EXPECT_FALSE(answers[3].contains("error"));
    EXPECT_TRUE(answers[5].contains("error")); // bytes after the last type
    EXPECT_EQ(answers[6]["types"].size(), 7u);
}

TEST(BoardScript, RefusesWhatTheBoardCannotTake) {
    BoardScript script;
    script.Run("new");
    // Only the first type is replaced, so the shape of the board stays right and the value is the
    // one reason to refuse it.
    const std::string bad_type = "set 9" + QUIET_BOARD.substr(1);
    const std::string negative = "set -1" + QUIET_BOARD.substr(1);
    const std::pair<std::string, std::string> cases[] = {
        {bad_type, "type 9 is not a piece type"},
        {negative, "type -1 is not a piece type"},
        {"swap -1 0 0 0", "cell -1,0 is off the board"},
        {"swap 6 6 7 6", "cell 7,6 is off the board"},
        {"remove 0,0 0,7", "cell 0,7 is off the board"},
        {"options 3 -2", "off the board"},
        {"cage 7 0", "off the board"},
        {"boss 2 0 9", "off the board"},
    };
    for (const auto& [line, error] : cases) {
        const auto answer = script.Run(line);
        // Must come before the lookup below, because reading a missing key of a constant JSON
        // object is undefined.
        ASSERT_TRUE(answer.contains("error")) << line;
        EXPECT_NE(answer["error"].get<std::string>().find(error), std::string::npos) << line;
    }
}

TEST(BoardScript, NewBuildsTheGamesFirstBoard) {
    GameManager game;
    game.SetUp();
    game.CreateAndRegisterManagers();
    int32_t width = 0;
    int32_t height = 0;
    BoardDataArray first;
    // This board is built without the script and without setting a seed, as the measure for the
    // script's "new".
    game.Get<BoardManager>(ManagerTypes::BOARD)->State().Mesh().GetBoard(width, height, first);

    BoardScript script;
    script.Run("new");
    const auto answer = script.Run("board");
    for (int32_t r = 0; r < height; ++r) {
        for (int32_t c = 0; c < width; ++c) {
            EXPECT_EQ(answer["types"][r][c], first.At(r, c).type) << r << "," << c;
            EXPECT_EQ(answer["objects"][r][c], first.At(r, c).objectId) << r << "," << c;
        }
    }
    // The same seed replays the same board.
    const auto again = RunAll(script, {"seed 10", "new", "board"});
    EXPECT_EQ(again[2]["types"], answer["types"]);
    EXPECT_NE(RunAll(script, {"seed 11", "new", "board"})[2]["types"], answer["types"]);
}

TEST(BoardScript, DrivesTheBoardManager) {
    BoardScript script;
    // The checks below use the position in this list: 3 is the refused swap, 6 the turn, 7 the
    // removal, 10 the boss. A line put in between shifts the ones after it.
    const auto answers = RunAll(script, {"new", "set " + QUIET_BOARD, "board", "swap 0 6 1 6",
                                         "options 2 1", "options 0 0", "swap 2 1 2 0", "remove 3,3",
                                         "shuffle", "preblobs", "boss 2 4 5", "board", "cage 4 5"});
    const auto& set = answers[1]["packets"];
    ASSERT_EQ(set.size(), 1u);
    EXPECT_TRUE(set[0]["steps"].empty());
    EXPECT_EQ(set[0]["board"], answers[2]["types"]);
    EXPECT_EQ(answers[2]["types"][0], nlohmann::json::parse("[0,0,1,2,3,4,5]"));
    // Answers are indexed row first while commands give the column first, so [1][2] is the cell
    // written "2 1".
    EXPECT_EQ(answers[2]["types"][1][2], 0);

    EXPECT_TRUE(answers[3]["packets"].empty()); // a swap that clears nothing
    // Moving (2, 1) down completes the bottom row's YELLOWs: the two objects at (0, 0), (1, 0).
    const auto& objects = answers[2]["objects"];
    // Pieces are listed outwards from the landing cell (2, 0): first column 1, then column 0. The
    // moved piece itself is not in the list.
    EXPECT_EQ(answers[4]["directions"][3], nlohmann::json::array({objects[0][1], objects[0][0]}));
    EXPECT_EQ(answers[5]["directions"], nlohmann::json::parse("[[],[],[],[]]"));

    const auto& turn = answers[6]["packets"];
    ASSERT_FALSE(turn.empty());
    EXPECT_EQ(turn[0]["steps"][0]["type"], "SWAP");
    EXPECT_EQ(turn[0]["steps"][1]["type"], "REMOVE");
    EXPECT_EQ(turn[0]["indirect"], false);
    // Each removed cell is filled again by the end of the turn, so the totals match even if
    // cascades add more of both.
    EXPECT_EQ(CountMoves(turn, "FILL"), CountMoves(turn, "REMOVE"));
    // If the turn has several packets, the first and the last must carry the same board.
    EXPECT_EQ(turn.back()["board"], turn[0]["board"]);

    const auto& removal = answers[7]["packets"];
    ASSERT_FALSE(removal.empty());
    // One cell was asked for, so the first step has one move; lines that form afterwards add to
    // the totals only.
    EXPECT_EQ(removal[0]["steps"][0]["moves"].size(), 1u);
    EXPECT_EQ(CountMoves(removal, "FILL"), CountMoves(removal, "REMOVE"));

    const auto& shuffle = answers[8]["packets"];
    ASSERT_EQ(shuffle.size(), 1u);
    EXPECT_EQ(shuffle[0]["steps"][0]["type"], "SHUFFLE");
    // A shuffle lists a move for each of the 7 by 7 cells.
    EXPECT_EQ(shuffle[0]["steps"][0]["moves"].size(), 49u);
    // The count depends on how the shuffle fell, so only its sign is checked.
    EXPECT_GE(answers[9]["count"].get<int>(), 0);

    ASSERT_EQ(answers[10]["packets"].size(), 1u);
    // "boss 2 4 5" means goal 2 at column 4, row 5, hence [5][4]. The next answer shows the same
    // piece on the live board, and the last line puts a cage on that cell.
    EXPECT_EQ(answers[10]["packets"][0]["board"][5][4], 7);
    EXPECT_EQ(answers[11]["types"][5][4], 7);
    EXPECT_EQ(answers[12]["caged"], true);
}
