/*
 * Checks how layout text becomes elements, how elements are written back, and how the layout for
 * the current screen is chosen. A layout starts with a header of the form width_height_diagonal,
 * and each later line is split at commas and read by position. Choosing compares the header's
 * aspect ratio with the screen's first and the diagonal in inches second, then loads the resource
 * named like the winning header. Tests that touch the global screen size or resource store use the
 * fixture, which restores the one and empties the other.
 */
#include "content/Layout.h"
#include "engine/DebugLog.h"
#include "engine/Screen.h"
#include "ui/Element.h"
#include "ui/Resolution.h"
#include "ui/TextResources.h"
#include "ui/UIPlacer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace OrbitUI;

namespace {

// The line feed ends the header, so text appended to it starts as the first element line.
const char* const HEADER = "9_16_6:\n";

/// The one element a header plus `line` reads as.
Element ReadLine(const std::string& line) {
    std::vector<Element> list = UIPlacer::ConvertToElementList(HEADER + line);
    EXPECT_EQ(list.size(), 1u) << line;
    // A failed EXPECT does not stop the function, and front() on an empty list is undefined, so an
    // empty element stands in. ASSERT is no option here because it needs a function returning
    // void.
    return list.empty() ? Element() : list.front();
}

/// Screen size and the resource store are global; each test puts them back.
class LayoutFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        mWidth = engine::Screen::Width();
        mHeight = engine::Screen::Height();
        mDpi = engine::Screen::Dpi();
        TextResources::Main().Clear();
        engine::DebugLog::ClearRing();
    }
    void TearDown() override {
        engine::Screen::SetSize(mWidth, mHeight, mDpi);
        TextResources::Main().Clear();
    }
    /// A layout file whose header names it, with one board line.
    static void AddLayout(const std::string& resource, const std::string& header) {
        // The resource name and the header are separate on purpose: the choice goes by the header,
        // so a resource called "a" can hold "3_4_10".
        TextResources::Main().Add("ui_files/" + resource, header + ":\nboard,1,2,3,4,7,7\n");
    }

    int mWidth = 0, mHeight = 0;
    float mDpi = 0;
};

} // namespace

TEST(LayoutFileTest, LinesReadByPosition) {
    struct Case {
        const char* line;
        const char* id;
        // In the expected values -1 stands for a number that was not set, and an empty path for no
        // artwork.
        float minX, minY, maxX, maxY;
        const char* assetPath;
        int rows, cols;
    };
    // Counting from 0, the id is at position 0 and the box at 1 to 4. Position 5 is the row count
    // if it reads as an integer and the artwork path otherwise; position 6 is the column count. So
    // "99999999999", too large for a 32-bit int, becomes a path, while the 7 after it is still
    // read as columns.
    const Case cases[] = {
        {"board,13,17,87,54,7,7", "board", 13, 17, 87, 54, "", 7, 7},
        {"goals,5,56,95,56.5,Sprites/window", "goals", 5, 56, 95, 56.5f, "Sprites/window", -1, -1},
        // the layout tools' counted form: the path after the counts is beyond position 6
        {"boosters,26,7.2,73,16,0,-1,Sprites/window", "boosters", 26, 7.2f, 73, 16, "", 0, -1},
        {"score_popup", "score_popup", -1, -1, -1, -1, "", -1, -1},
        {"", "", -1, -1, -1, -1, "", -1, -1},
        {"a,1,2", "a", 1, 2, -1, -1, "", -1, -1},
        // a carriage return stays on the last field; numbers read through it
        {"board,13,17,87,54,7,7\r", "board", 13, 17, 87, 54, "", 7, 7},
        {"goals,5,56,95,56.5,path\r", "goals", 5, 56, 95, 56.5f, "path\r", -1, -1},
        {"pad\r", "pad\r", -1, -1, -1, -1, "", -1, -1},
        // not an integer at position 5: the artwork path; at position 6: no count
        {"b,1,2,3,4,7.5,x", "b", 1, 2, 3, 4, "7.5", -1, -1},
        {"b,1,2,3,4,99999999999,7", "b", 1, 2, 3, 4, "99999999999", -1, 7},
        {"b, 1 ,+2,3.25,4e1,-3, 8 ,extra,more", "b", 1, 2, 3.25f, 40, "", -3, 8},
        // an unreadable number leaves the whole box unset, so the element is never placed
        {"b,1,abc,3,4,7,7", "b", -1, -1, -1, -1, "", 7, 7},
        {"b,1,,3,4", "b", -1, -1, -1, -1, "", -1, -1},
        {"b,nan,2,3,4", "b", -1, -1, -1, -1, "", -1, -1},
        {"b,1,2,3,1e999", "b", -1, -1, -1, -1, "", -1, -1},
        {"b,1,2,3,4,", "b", 1, 2, 3, 4, "", -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Element e = ReadLine(c.line);
        EXPECT_EQ(e.id, c.id);
        EXPECT_FLOAT_EQ(e.minX, c.minX);
        EXPECT_FLOAT_EQ(e.minY, c.minY);
        EXPECT_FLOAT_EQ(e.maxX, c.maxX);
        EXPECT_FLOAT_EQ(e.maxY, c.maxY);
        EXPECT_EQ(e.assetPath, c.assetPath);
        EXPECT_EQ(e.rows, c.rows);
        EXPECT_EQ(e.cols, c.cols);
    }
}

TEST(LayoutFileTest, WholeFilesKeepEveryLineInOrderAndLogEach) {
    engine::DebugLog::ClearRing();
    // Without a line after the header there is nothing to read, so not even an empty element comes
    // back.
    EXPECT_TRUE(UIPlacer::ConvertToElementList("").empty());
    EXPECT_TRUE(UIPlacer::ConvertToElementList("9_16_6:").empty());

    // the header is never an element; the empty line after the last line feed is one
    std::vector<Element> list =
        UIPlacer::ConvertToElementList("9_16_6:\nboard,13,17,87,54,7,7\n\nx,1,2,3,4,p\n");
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].id, "board");
    EXPECT_EQ(list[1].id, "");
    EXPECT_EQ(list[2].id, "x");
    EXPECT_EQ(list[3].id, "");
    // The logged form has the path and both counts whether set or not: the board's empty path
    // gives two commas in a row, and x shows its unset counts as -1,-1.
    EXPECT_TRUE(engine::DebugLog::Contains("board,13,17,87,54,,7,7"));
    EXPECT_TRUE(engine::DebugLog::Contains("x,1,2,3,4,p,-1,-1"));
}

TEST(LayoutFileTest, WriterFormsReadBack) {
    const Element board("board", 13, 17, 87, 54, "", 7, 7);
    const Element goals("goals", 5, 56, 95, 56.5f, "Sprites/window", -1, -1);
    const Element placeholder("score_icon", -1, -1, -1, -1, "Sprites/icon", -1, -1);
    const Element atZero("edge", 0, 10, 20, 30, "p", -1, -1);
    // With counts the path comes last, so an empty path leaves a trailing comma; without counts
    // the path follows the box directly.
    EXPECT_EQ(board.ToString(), "board,13,17,87,54,7,7,\n");
    EXPECT_EQ(goals.ToString(), "goals,5,56,95,56.5,Sprites/window\n");
    EXPECT_EQ(placeholder.ToString(), "score_icon\n");
    // The writer gives the id alone when minX is 0, just as it does for -1, so the other box
    // values and the path are not written.
    EXPECT_EQ(atZero.ToString(), "edge\n");

    std::vector<Element> back = UIPlacer::ConvertToElementList(
        std::string(HEADER) + board.ToString() + goals.ToString() + placeholder.ToString());
    // Three written lines plus the empty one after the last line feed.
    ASSERT_EQ(back.size(), 4u);
    EXPECT_EQ(back[0].rows, 7);
    EXPECT_EQ(back[0].cols, 7);
    EXPECT_FLOAT_EQ(back[1].maxY, 56.5f);
    EXPECT_EQ(back[1].assetPath, "Sprites/window");
    EXPECT_EQ(back[2].id, "score_icon");
    EXPECT_FLOAT_EQ(back[2].minX, -1);
}

TEST(LayoutFileTest, BuiltInLayout) {
    // The constructor makes this placer the shared Instance. As load_from_file is not set here,
    // SetupUI returns the list passed in and keeps it in ElementList.
    UIPlacer placer("ui_files/", content::BuiltInLayout());
    EXPECT_EQ(UIPlacer::Instance, &placer);
    std::vector<Element> list = placer.SetupUI();
    EXPECT_EQ(placer.ElementList.size(), list.size());
    // Four elements with a box, then three groups without one: indices 4 to 11, 12 to 17 and 18 to
    // 26. The id checks below pin the ends of each group.
    ASSERT_EQ(list.size(), 4u + 8u + 6u + 9u);
    EXPECT_EQ(list[0].ToString(), "goals,5,56,95,56.5,0,-1,ui/window\n");
    EXPECT_EQ(list[1].ToString(), "board,13,17,87,54,7,7,\n");
    EXPECT_EQ(list[2].ToString(), "boosters,26,7.2,73,16,0,-1,ui/window\n");
    EXPECT_EQ(list[3].ToString(), "bg_scene,49,66,51,75,\n");
    EXPECT_EQ(list[4].id, "score_popup");
    EXPECT_EQ(list[11].id, "settings_button");
    EXPECT_EQ(list[12].id, "grid_type_1");
    EXPECT_EQ(list[17].id, "grid_type_6");
    EXPECT_EQ(list[18].id, "boss_grid_type_1");
    EXPECT_EQ(list[26].id, "boss_grid_type_9");
    for (std::size_t i = 4; i < list.size(); ++i) {
        EXPECT_FLOAT_EQ(list[i].minX, -1) << list[i].id;
        EXPECT_EQ(list[i].rows, 0) << list[i].id;
        EXPECT_EQ(list[i].cols, -1) << list[i].id;
        EXPECT_FALSE(list[i].assetPath.empty()) << list[i].id;
    }
}

TEST(LayoutFileTest, AspectRatioRoundsHalvesToEven) {
    // The ratio is kept to two decimals: 9 / 16 is 0.5625 and gives 0.56. A tie goes to the even
    // digit, so 0.125 drops to 0.12 while 0.375 rises to 0.38.
    EXPECT_FLOAT_EQ(UIPlacer::GetAspectRatio(9, 16), 0.56f);
    EXPECT_FLOAT_EQ(UIPlacer::GetAspectRatio(1080, 1920), 0.56f);
    EXPECT_FLOAT_EQ(UIPlacer::GetAspectRatio(3, 4), 0.75f);
    EXPECT_FLOAT_EQ(UIPlacer::GetAspectRatio(1, 8), 0.12f); // 0.125
    EXPECT_FLOAT_EQ(UIPlacer::GetAspectRatio(3, 8), 0.38f); // 0.375
    EXPECT_FLOAT_EQ(UIPlacer::GetAspectRatio(9, 19.5), 0.46f);
}

TEST(LayoutFileTest, ResolutionText) {
    EXPECT_EQ(Resolution(1080, 1920).ToString(), "1080 x 1920");
    EXPECT_TRUE(Resolution(1080, 1920).IsValid());
    Resolution read("1440 x 2560 (tall)");
    EXPECT_TRUE(read.IsValid());
    EXPECT_EQ(read.mWidth, 1440);
    EXPECT_EQ(read.mHeight, 2560);
    // The search goes on past "12 x y", which has no second number, and takes the first full pair.
    // Tabs and repeated spaces around the x are accepted, and ToString writes single spaces.
    Resolution later("size: 12 x y, then 640 \t x  480");
    EXPECT_TRUE(later.IsValid());
    EXPECT_EQ(later.ToString(), "640 x 480");
    // Rejected in turn for having no text, no spaces around the x, no width, no height, and a
    // width that does not fit a 32-bit int.
    for (const char* bad : {"", "1080x1920", "wide x 1920", "1080 x ", "99999999999 x 2"}) {
        EXPECT_FALSE(Resolution(std::string(bad)).IsValid()) << bad;
    }
}

TEST_F(LayoutFolderTest, ClosestFileByAspectThenDiagonal) {
    // 1080 x 1920 at 367 dpi: aspect 0.56, a diagonal of about 6 inches
    engine::Screen::SetSize(1080, 1920, 367);
    AddLayout("a", "3_4_10");
    AddLayout("b", "9_16_4");
    AddLayout("c", "9_16_7");
    AddLayout("d", "9_19_6");
    // Only b and c share the aspect 0.56; their diagonals are 2 and 1 inches off, so c wins. The 6
    // inches of d fit exactly, but 9 / 19 rounds to 0.47. The result is the header's text, not the
    // resource name.
    EXPECT_EQ(UIPlacer::GetClosestUIFile("ui_files/"), "9_16_7");

    // equally close diagonals (the screen's is 10 inches): the first listed wins
    engine::Screen::SetSize(600, 800, 100);
    TextResources::Main().Clear();
    AddLayout("a", "3_4_11");
    AddLayout("b", "3_4_9");
    AddLayout("c", "6_8_12");
    // Here 6_8 has the same ratio as 3_4, yet its diagonal is 2 inches off against 1 for the
    // others.
    EXPECT_EQ(UIPlacer::GetClosestUIFile("ui_files/"), "3_4_11");

    // the aspect decides before the diagonal
    engine::Screen::SetSize(1080, 1920, 367);
    TextResources::Main().Clear();
    AddLayout("a", "3_4_6");
    AddLayout("b", "9_16_30");
    EXPECT_EQ(UIPlacer::GetClosestUIFile("ui_files/"), "9_16_30");
}

TEST_F(LayoutFolderTest, FilesWithoutAReadableHeaderAreLeftOut) {
    engine::Screen::SetSize(1080, 1920, 367);
    // Each entry fails in its own way: no colon, a word for a number, a missing diagonal, a ratio
    // of 0 / 0, a .meta suffix, and a resource in a subfolder.
    TextResources::Main().Add("ui_files/nocolon", "board,1,2,3,4\n");
    AddLayout("bad", "9_sixteen_6");
    AddLayout("short", "9_16");
    AddLayout("zero", "0_0_6");
    AddLayout("meta", "9_16_6.meta");
    AddLayout("other_folder/x", "9_16_6");
    EXPECT_EQ(UIPlacer::GetClosestUIFile("ui_files/"), "");
    EXPECT_TRUE(engine::DebugLog::Contains("9_sixteen_6"));
    EXPECT_TRUE(UIPlacer::LoadFromFileDir("ui_files/").empty());

    // A single readable layout is chosen however far its ratio is from the screen's, here 0.75
    // against 0.56.
    AddLayout("good", "3_4_6");
    EXPECT_EQ(UIPlacer::GetClosestUIFile("ui_files/"), "3_4_6");
}

TEST_F(LayoutFolderTest, LoadsTheChosenFileByItsHeaderName) {
    engine::Screen::SetSize(1080, 1920, 367);
    // Resource and header must match here, because the chosen header is what the loader uses as
    // the resource name.
    AddLayout("9_16_6", "9_16_6");
    UIPlacer placer("ui_files/");
    placer.load_from_file = true;
    std::vector<Element> list = placer.SetupUI();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].id, "board");
    EXPECT_EQ(list[0].rows, 7);

    // the file name up to its first "." names the resource; one that is not there reads as empty
    EXPECT_EQ(UIPlacer::LoadUIFile("ui_files/9_16_6.txt").size(), 2u);
    EXPECT_TRUE(UIPlacer::LoadUIFile("ui_files/missing").empty());
    EXPECT_TRUE(engine::DebugLog::Contains("Layout file not found: ui_files/missing"));
}

TEST_F(LayoutFolderTest, AFolderOnDiskBecomesResourcesNamedWithoutExtensions) {
    namespace fs = std::filesystem;
    // Seed and fixture address make it unlikely that two runs share a folder.
    const fs::path dir =
        fs::temp_directory_path() /
        ("orbit-layout-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
         std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    fs::create_directories(dir / "nested");
    // Each stream is a temporary that closes at the end of its statement, so the contents are on
    // disk before the folder is read.
    std::ofstream(dir / "9_16_6.layout.txt") << "9_16_6:\nboard,13,17,87,54,7,7\n";
    std::ofstream(dir / "notes") << "not a layout";
    std::ofstream(dir / "nested" / "3_4_6.txt") << "3_4_6:\n";
    // Two, because subfolders are not entered. Names are cut at the first dot, so
    // "9_16_6.layout.txt" is stored as "ui_files/9_16_6".
    EXPECT_EQ(TextResources::Main().AddDirectory(dir, "ui_files/"), 2);
    EXPECT_EQ(TextResources::Main().Load("ui_files/notes"), "not a layout");
    EXPECT_FALSE(TextResources::Main().Load("ui_files/3_4_6"));
    engine::Screen::SetSize(1080, 1920, 367);
    EXPECT_EQ(UIPlacer::LoadFromFileDir("ui_files/").size(), 2u);
    fs::remove_all(dir);

    // The folder has just been removed, so this covers a directory that cannot be read: nothing is
    // added and the failure is logged.
    EXPECT_EQ(TextResources::Main().AddDirectory(dir, "ui_files/"), 0);
    EXPECT_TRUE(engine::DebugLog::Contains("Text resources: cannot read"));
}
