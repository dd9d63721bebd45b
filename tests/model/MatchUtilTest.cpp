/*
 * Checks how MatchUtil::Parse splits one removal step into groups by piece name and gives each
 * group a match type. StepOf turns a text drawing into the list of pieces that Parse reads, and
 * the table test compares types and group sizes for each shape. The remaining tests build lists by
 * hand, to show that grouping follows list order and that Parse can also work on pointers through
 * a conversion function. Parse fills two parallel lists, one type for each group.
 */
#include <gtest/gtest.h>

#include "matching/MatchUtil.h"

#include <string>
#include <vector>

namespace {

const std::string NAMES[] = {"piece_R", "piece_B", "piece_G"};

const std::string& NameOf(char c) {
    // Any letter other than R and B gets the green name, so a fourth colour in a drawing would
    // merge with G.
    return NAMES[c == 'R' ? 0 : c == 'B' ? 1 : 2];
}

/// The removal step of a drawing: the last line is row 0. Pieces are listed colour by colour in
/// order of first appearance, each colour scanned row 0 upwards, as a removal step lists groups.
std::vector<MatchPieceInfo> StepOf(const std::vector<std::string>& drawing) {
    std::string order;
    for (size_t line = drawing.size(); line-- > 0;) {
        for (char c : drawing[line]) {
            if (c != '.' && order.find(c) == std::string::npos) {
                order += c;
            }
        }
    }
    std::vector<MatchPieceInfo> step;
    for (char colour : order) {
        for (size_t line = drawing.size(); line-- > 0;) {
            for (size_t x = 0; x < drawing[line].size(); ++x) {
                if (drawing[line][x] == colour) {
                    int y = static_cast<int>(drawing.size() - 1 - line);
                    step.push_back({static_cast<int>(x), y, NameOf(colour)});
                }
            }
        }
    }
    return step;
}

// expected and groupSizes run in parallel, one entry per colour, in the order in which the colours
// first appear from row 0 upwards.
struct ShapeCase {
    const char* name;
    std::vector<std::string> drawing;
    std::vector<MatchType> expected;
    std::vector<size_t> groupSizes;
};

} // namespace

TEST(MatchUtilTest, ClassifiesEveryShapeOfARemovalStep) {
    using M = MatchType;
    // Size alone does not decide the type. Seven pieces are T_7 when a line of five crosses one of
    // three (5 + 3 - 1), but THREE when two lines of four cross (4 + 4 - 1) or when they lie in
    // one line. THREE is also the result for six in a row and for an empty step, which still
    // yields one group of size 0. In the red L case the green column reaches row 0 first, so its
    // VERTICAL_4 comes before T_5.
    const std::vector<ShapeCase> cases = {
        {"three in a row", {"RRR"}, {M::THREE}, {3}},
        {"three in a column", {"R", "R", "R"}, {M::THREE}, {3}},
        {"four in a row", {"RRRR"}, {M::HORIZONTAL_4}, {4}},
        {"four in a column", {"R", "R", "R", "R"}, {M::VERTICAL_4}, {4}},
        {"five in a row", {"RRRRR"}, {M::HORIZONTAL_5}, {5}},
        {"five in a column", {"R", "R", "R", "R", "R"}, {M::VERTICAL_5}, {5}},
        {"six in a row", {"RRRRRR"}, {M::THREE}, {6}},
        {"seven in a row", {"RRRRRRR"}, {M::THREE}, {7}},
        {"seven in a column", {"R", "R", "R", "R", "R", "R", "R"}, {M::THREE}, {7}},
        {"L of five", {"R..", "R..", "RRR"}, {M::T_5}, {5}},
        {"L of five turned", {"RRR", "..R", "..R"}, {M::T_5}, {5}},
        {"T of five", {"RRR", ".R.", ".R."}, {M::T_5}, {5}},
        {"cross of five", {".R.", "RRR", ".R."}, {M::T_5}, {5}},
        {"T of six, long bar", {"RRRR", ".R..", ".R.."}, {M::T_6}, {6}},
        {"T of six, long stem", {"RRR", ".R.", ".R.", ".R."}, {M::T_6}, {6}},
        {"T of seven, long bar", {"RRRRR", "..R..", "..R.."}, {M::T_7}, {7}},
        {"T of seven, long stem", {"R..", "RRR", "R..", "R..", "R.."}, {M::T_7}, {7}},
        {"two lines of four crossing", {".R..", "RRRR", ".R..", ".R.."}, {M::THREE}, {7}},
        {"red three on blue three", {"RRR", "BBB"}, {M::THREE, M::THREE}, {3, 3}},
        {"blue four beside red column",
         {"R....", "R....", "RBBBB"},
         {M::THREE, M::HORIZONTAL_4},
         {3, 4}},
        {"red L touching green column",
         {"R..G", "R..G", "RRRG", "...G"},
         {M::VERTICAL_4, M::T_5},
         {4, 5}},
        {"three colours side by side",
         {"RBG", "RBG", "RBG"},
         {M::THREE, M::THREE, M::THREE},
         {3, 3, 3}},
        {"two separate red threes", {"RRR", "...", "RRR"}, {M::THREE}, {6}},
        {"empty step", {}, {M::THREE}, {0}},
    };
    // One pair of result lists for every case, as the board view keeps them between steps:
    // nothing of an earlier step may show in a later one.
    std::vector<std::vector<MatchPieceInfo>> matches;
    std::vector<MatchType> types;
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<MatchPieceInfo> step = StepOf(c.drawing);
        // Parse has to replace the contents of both lists; appending would leave groups of the
        // case before in the comparison.
        MatchUtil::Parse(step, matches, types);
        EXPECT_EQ(types, c.expected);
        std::vector<size_t> sizes;
        for (const auto& group : matches) {
            sizes.push_back(group.size());
        }
        EXPECT_EQ(sizes, c.groupSizes);
    }
}

TEST(MatchUtilTest, GroupsAreRunsFromEachNewNameInListOrder) {
    // A group runs until the next new name, so a name coming back later stays in the run before.
    std::vector<MatchPieceInfo> step = {
        {0, 0, "a"}, {1, 0, "a"}, {2, 0, "a"}, {0, 1, "b"}, {1, 1, "b"}, {2, 1, "a"}, {0, 2, "c"},
    };
    std::vector<std::vector<MatchPieceInfo>> matches;
    std::vector<MatchType> types;
    MatchUtil::Parse(step, matches, types);
    ASSERT_EQ(matches.size(), 3u);
    EXPECT_EQ(matches[0].size(), 3u);
    // The second run starts at the first "b" and takes the later "a" too, because that name is no
    // longer new. The seven entries split into 3, 3 and 1.
    ASSERT_EQ(matches[1].size(), 3u);
    EXPECT_EQ(matches[1][2].spriteName, "a");
    EXPECT_EQ(matches[2].size(), 1u);
    EXPECT_EQ(types.size(), 3u);
}

namespace {

struct ScenePiece {
    int column, row;
    std::string sprite;
};

// The conversion Parse calls for each entry. An empty optional tells it to leave the entry out,
// which is how null pointers are skipped.
std::optional<MatchPieceInfo> InfoOf(const ScenePiece* piece) {
    if (piece == nullptr) {
        return std::nullopt;
    }
    return MatchPieceInfo{piece->column, piece->row, piece->sprite};
}

} // namespace

TEST(MatchUtilTest, PiecePointersKeepTheirIdentityAndEmptyEntriesAreLeftOut) {
    ScenePiece r0{0, 0, "red"}, r1{1, 0, "red"}, r2{2, 0, "red"}, r3{3, 0, "red"};
    ScenePiece b0{0, 1, "blue"}, b1{0, 2, "blue"}, b2{0, 3, "blue"};
    // Nulls stand at the start, in the middle and at the end. The one between r1 and r2 must not
    // split the red run, which still counts as four in a row.
    std::vector<const ScenePiece*> step = {nullptr, &r0, &r1, nullptr, &r2,
                                           &r3,     &b0, &b1, &b2,     nullptr};
    std::vector<std::vector<const ScenePiece*>> matches;
    std::vector<MatchType> types;
    MatchUtil::Parse(step, matches, types, InfoOf);
    ASSERT_EQ(matches.size(), 2u);
    // Compares addresses, so the groups must hold the caller's own pointers and not copies of the
    // pieces.
    EXPECT_EQ(matches[0], (std::vector<const ScenePiece*>{&r0, &r1, &r2, &r3}));
    EXPECT_EQ(matches[1], (std::vector<const ScenePiece*>{&b0, &b1, &b2}));
    EXPECT_EQ(types, (std::vector<MatchType>{MatchType::HORIZONTAL_4, MatchType::THREE}));

    // A step of nulls alone acts like an empty one: a single empty group of type THREE, with the
    // two groups of the call before gone.
    std::vector<const ScenePiece*> nothing = {nullptr, nullptr};
    MatchUtil::Parse(nothing, matches, types, InfoOf);
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_TRUE(matches[0].empty());
    EXPECT_EQ(types, std::vector<MatchType>{MatchType::THREE});
}
