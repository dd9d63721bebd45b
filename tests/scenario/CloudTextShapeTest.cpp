// The check that the crash and cloud tests use to tell a whole cloud save from a torn one.

#include "play/CloudTextShape.h"

#include <gtest/gtest.h>

#include <string>

TEST(CloudTextShapeTest, TellsWholeTextsFromTornOnes) {
    struct Case {
        std::string text;
        bool whole;
    };
    const Case cases[] = {
        {"level:System.Int32_30;score:System.Int32_100;", true},
        {"musicVol:System.Single_0.5;name:System.String_a b;", true},
        {"level:System.Int32_30;score:System.Int32_1", false}, // cut off in its last entry
        {"level:System.Int32_30;sco", false},
        {"level:System.Int64_30;", false}, // a type the format does not have
        {":System.Int32_30;", false},      // no key
        {"level:System.Int32_3_0;", false},
        {"level:Int32_30;", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(play::IsWholeCloudText(c.text, false), c.whole) << c.text;
    }
    EXPECT_TRUE(play::IsWholeCloudText("", true));
    EXPECT_FALSE(play::IsWholeCloudText("", false));
}

TEST(CloudTextShapeTest, ReadsAWholeNumberEntryByItsExactKey) {
    const std::string text = "sublevel:System.Int32_7;level:System.Int32_-3;score:System.Int32_9";
    EXPECT_EQ(play::CloudInt(text, "level"), -3);
    EXPECT_EQ(play::CloudInt(text, "sublevel"), 7);
    EXPECT_EQ(play::CloudInt(text, "score"), std::nullopt) << "no closing ';'";
    EXPECT_EQ(play::CloudInt(text, "rated"), std::nullopt);
}
