/*
 * Checks how board text becomes an array of typed cells, and how that array behaves when it is
 * indexed, copied, moved and compared. The text starts with a "width,height" line, followed by the
 * rows from the bottom up, while Drawn prints the top row first, so expected drawings read upside
 * down against their input. Text that cannot be used leads to empty entries or an empty array.
 */
#include <gtest/gtest.h>

#include "board/BoardDataUtils.h"
#include "board/GridTypeList.h"

namespace {

const char* const EXAMPLE = "7,7\n"
                            "0,1,0,1,0,1,0\n"
                            "1,2,1,2,1,2,1\n"
                            "2,3,2,3,2,3,2\n"
                            "3,4,3,4,3,4,3\n"
                            "4,5,4,5,4,5,4\n"
                            "5,0,5,0,5,0,5\n"
                            "0,1,0,1,0,1,0\n";

/// The array drawn as text, top row first: a digit per type, '-' for an empty entry.
std::vector<std::string> Drawn(const BoardDataArray& board) {
    std::vector<std::string> rows;
    // Runs from the highest row down, so the first string is the top of the board.
    for (int32_t row = board.Rows() - 1; row >= 0; --row) {
        std::string text;
        for (int32_t column = 0; column < board.Columns(); ++column) {
            const BoardData* cell = board.Get(row, column);
            // A type of 10 or more has no single digit and is drawn as '+'.
            text += cell == nullptr ? '-' : (cell->type < 10 ? char('0' + cell->type) : '+');
        }
        rows.push_back(text);
    }
    return rows;
}

struct ReadCase {
    const char* name;
    std::string text;
    std::vector<std::string> drawn; // top row first
};

} // namespace

TEST(BoardDataUtilsTest, ReadsTheExampleBoardBottomRowFirst) {
    BoardDataArray board = BoardDataUtils::ParseTypesIntoBoardData(EXAMPLE);
    ASSERT_EQ(board.Rows(), 7);
    ASSERT_EQ(board.Columns(), 7);
    ASSERT_TRUE(board.IsComplete());
    EXPECT_EQ(board.At(0, 0), BoardData(GridTypeList::AsInt(GridType::YELLOW), 0, 0));
    // The arguments are row, then column: the second number of the first data line is 1, and the
    // first number of the sixth is 5.
    EXPECT_EQ(board.At(0, 1).type, 1u);
    EXPECT_EQ(board.At(5, 0).type, 5u);
    // Text supplies only types, so a parsed entry has no cell address.
    EXPECT_FALSE(board.At(3, 3).indices.has_value());
}

TEST(BoardDataUtilsTest, LinesAreSkippedOrIgnoredWithoutShiftingRows) {
    // A line of at most one character is skipped and uses up no row: after "1,2,3" and "5", the
    // line "4,5,6" still becomes row 1. A line with the wrong number of fields or a bad number
    // does use up its row and leaves all of it empty. A space before a number is accepted, a minus
    // sign is not. 4294967295 still fits a type, one more does not.
    const std::vector<ReadCase> cases = {
        {"no final line feed", "3,3\n1,2,3\n4,5,6\n7,8,0", {"780", "456", "123"}},
        {"final line feed", "3,3\n1,2,3\n4,5,6\n7,8,0\n", {"780", "456", "123"}},
        {"carriage returns", "3,3\r\n1,2,3\r\n4,5,6\r\n7,8,0\r\n", {"780", "456", "123"}},
        {"blank line between rows", "3,3\n1,2,3\n\n4,5,6\n7,8,0\n", {"780", "456", "123"}},
        {"one-character line", "3,3\n1,2,3\n5\n4,5,6\n7,8,0\n", {"780", "456", "123"}},
        {"short row stays empty", "3,3\n1,2\n4,5,6\n7,8,0\n", {"780", "456", "---"}},
        {"long row stays empty", "3,3\n1,2,3\n4,5,6,7\n7,8,0\n", {"780", "---", "123"}},
        {"missing rows stay empty", "3,3\n1,2,3\n", {"---", "---", "123"}},
        {"rows beyond the height are ignored", "3,2\n1,2,3\n4,5,6\n7,8,0\n", {"456", "123"}},
        {"a field that is no number spoils its row",
         "3,3\n1,x,3\n4,-5,6\n7,8, 0\n",
         {"780", "---", "---"}},
        {"numbers beyond 32 bits spoil the row", "2,2\n4294967295,1\n4294967296,1\n", {"--", "+1"}},
        {"wider than high", "4,2\n1,2,3,4\n5,6,7,8\n", {"5678", "1234"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Drawn(BoardDataUtils::ParseTypesIntoBoardData(c.text)), c.drawn);
    }
}

TEST(BoardDataUtilsTest, AnUnusableHeaderGivesAnEmptyArray) {
    for (const char* text : {"", "\n1,2,3\n", "7\n1,2,3\n", "7,7,7\n1,2,3\n", "x,7\n1\n", "0,7\n",
                             "-1,3\n", "65,65\n", "99999999999,2\n"}) {
        SCOPED_TRACE(text);
        BoardDataUtils reader;
        EXPECT_TRUE(BoardDataUtils::ParseTypesIntoBoardData(text).IsEmpty());
        // Passes the header line alone; for the empty text find gives npos, and substr then
        // returns the whole, empty string.
        reader.ParseShape(std::string_view(text).substr(0, std::string_view(text).find('\n')));
        // Both sides stay 0 even when one field was readable, as in "x,7", so half a shape is
        // never kept.
        EXPECT_EQ(reader.mWidth, 0);
        EXPECT_EQ(reader.mHeight, 0);
    }
}

TEST(BoardDataUtilsTest, ArrayAccessOutsideTheBoardIsRefused) {
    BoardDataArray board(2, 3);
    EXPECT_FALSE(board.IsComplete());
    // The array has rows 0 to 1 and columns 0 to 2, so row 2 is already outside and (1,2) is the
    // last entry.
    EXPECT_FALSE(board.Set(2, 0, BoardData(1, 0, 0)));
    EXPECT_FALSE(board.Set(0, -1, BoardData(1, 0, 0)));
    EXPECT_EQ(board.Get(5, 5), nullptr);
    EXPECT_TRUE(board.Set(1, 2, BoardData(4, std::vector<int32_t>{2, 1})));
    EXPECT_EQ(board.At(1, 2).indices, (BoardData::CellAddress{2, 1}));
    board.Reset(1, 2);
    EXPECT_FALSE(board.Has(1, 2));
    EXPECT_TRUE(BoardDataArray(-3, 4).IsEmpty());
    EXPECT_TRUE(GridTypeList::IsCageable(GridType::BOSS_SPECIAL_WHITE));
    // The check takes a plain number as well as the enum; 8 is cageable and 9 is not.
    EXPECT_TRUE(GridTypeList::IsCageable(8));
    EXPECT_FALSE(GridTypeList::IsCageable(GridType::CYAN));
    EXPECT_FALSE(GridTypeList::IsCageable(9));
}

TEST(BoardDataUtilsTest, ArraysOfEverySizeCopyAndCompareByTheirEntries) {
    // 7 x 7 and smaller keep their entries inline, larger ones elsewhere: both must behave alike.
    for (const char* text : {"3,3\n1,2,3\n4,5,6\n", "7,7\n0,1,0,1,0,1,0\n",
                             "8,8\n0,1,2,3,4,5,0,1\n"
                             "2,2,2,2,2,2,2,2\n"}) {
        const BoardDataArray read = BoardDataUtils::ParseTypesIntoBoardData(text);
        ASSERT_FALSE(read.IsEmpty()) << text;
        EXPECT_FALSE(read.IsComplete()) << text;
        BoardDataArray copy = read;
        EXPECT_EQ(copy, read) << text;
        EXPECT_EQ(Drawn(copy), Drawn(read)) << text;
        const int32_t top = read.Rows() - 1;
        const int32_t right = read.Columns() - 1;
        // Each text fills only its lowest rows, so the top right entry is empty and setting it
        // must make a difference.
        ASSERT_TRUE(copy.Set(top, right, BoardData(7, 0, 0)));
        EXPECT_FALSE(copy == read) << text;
        // The original must not see the change, so the copy has entries of its own.
        EXPECT_EQ(read.Get(top, right), nullptr) << text;
        // Equality has to return after the reset, so a cleared entry must compare like one that
        // was never set.
        copy.Reset(top, right);
        EXPECT_EQ(copy, read) << text;
        BoardDataArray moved = std::move(copy);
        EXPECT_EQ(moved, read) << text;
        EXPECT_EQ(moved.At(0, 1).type, read.At(0, 1).type) << text;
    }
    // Both have 49 empty entries; only the shape tells them apart.
    EXPECT_FALSE(BoardDataArray(7, 7) == BoardDataArray(1, 49));
}
