// The portable store and its text: the exact bytes written, what a reader keeps of any text, and
// values that must never break the entries around them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/DebugLog.h"
#include "save/GameSaveData.h"

namespace {

// Keeps the order of Entries(), so comparing two results checks the order of the keys as well as
// their presence.
std::vector<std::string> Keys(const GameSaveData& data) {
    std::vector<std::string> keys;
    for (const KeyValueType& entry : data.Entries())
        keys.push_back(entry.key);
    return keys;
}

TEST(CloudTextTest, WritesEntriesByteForByteInInsertionOrder) {
    GameSaveData data;
    EXPECT_EQ(data.Serialize(), "");
    data.Add<int32_t>("level", 12);
    data.Add<int32_t>("score", 3400);
    data.Add<std::string>("musicVol", "1");
    EXPECT_EQ(data.Serialize(), "level:System.Int32_12;score:System.Int32_3400;musicVol:System."
                                "String_1;");

    // A key written again keeps its place and takes the new value and type.
    data.Add<int32_t>("level", -3);
    data.Add<float>("score", 0.5f);
    // Above the int32_t maximum of 2147483647, so it comes out right only if written as unsigned.
    data.Add<uint32_t>("coins", 4000000000u);
    EXPECT_EQ(data.Serialize(), "level:System.Int32_-3;score:System.Single_0.5;musicVol:System."
                                "String_1;coins:System.UInt32_4000000000;");
    // as_string holds the entry without its closing ";", which Serialize adds.
    EXPECT_EQ(data.Entries()[0].as_string, "level:System.Int32_-3");
    // A shorter value written over a longer one leaves nothing of the old behind.
    data.Add<int32_t>("level", 1234567);
    data.Add<int32_t>("level", 7);
    EXPECT_EQ(data.Entries()[0].value, "7");
    EXPECT_EQ(data.Entries()[0].as_string, "level:System.Int32_7");
}

TEST(CloudTextTest, EveryKindReadsBackThroughTheText) {
    GameSaveData written;
    // The extremes show whether the text carries enough digits: the largest float must not read
    // back as infinity, nor the smallest denormal as zero.
    const float floats[] = {0.0f,
                            -0.0f,
                            1.0f,
                            0.1f,
                            -2.75f,
                            1e-5f,
                            3.4028235e38f,
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    const int32_t ints[] = {0, -1, 7, std::numeric_limits<int32_t>::min(),
                            std::numeric_limits<int32_t>::max()};
    const uint32_t uints[] = {0u, 1u, std::numeric_limits<uint32_t>::max()};
    const std::string strings[] = {"", "y", "yes", "1", "with spaces", "grüße"};
    for (size_t i = 0; i < std::size(floats); ++i)
        written.Add<float>("f" + std::to_string(i), floats[i]);
    for (size_t i = 0; i < std::size(ints); ++i)
        written.Add<int32_t>("i" + std::to_string(i), ints[i]);
    for (size_t i = 0; i < std::size(uints); ++i)
        written.Add<uint32_t>("u" + std::to_string(i), uints[i]);
    for (size_t i = 0; i < std::size(strings); ++i)
        written.Add<std::string>("s" + std::to_string(i), strings[i]);
    // Kept out of the array because NaN never equals itself, so the shared comparison below would
    // fail.
    written.Add<float>("nan", std::numeric_limits<float>::quiet_NaN());

    GameSaveData read;
    read.Deserialize(written.Serialize());
    EXPECT_EQ(Keys(read), Keys(written));
    EXPECT_EQ(read.Serialize(), written.Serialize());
    for (size_t i = 0; i < std::size(floats); ++i) {
        // 42 is not among the written values, so a getter that returned true without storing
        // anything would be caught. The other loops start from 42 or "stale" for the same reason.
        float value = 42.0f;
        ASSERT_TRUE(read.GetFloat("f" + std::to_string(i), value)) << i;
        EXPECT_EQ(value, floats[i]) << i;
        // -0.0f compares equal to 0.0f, so only the sign bit shows that the minus survived.
        EXPECT_EQ(std::signbit(value), std::signbit(floats[i])) << i;
    }
    for (size_t i = 0; i < std::size(ints); ++i) {
        int32_t value = 42;
        ASSERT_TRUE(read.GetInt("i" + std::to_string(i), value)) << i;
        EXPECT_EQ(value, ints[i]);
    }
    for (size_t i = 0; i < std::size(uints); ++i) {
        uint32_t value = 42;
        ASSERT_TRUE(read.GetUint("u" + std::to_string(i), value)) << i;
        EXPECT_EQ(value, uints[i]);
    }
    for (size_t i = 0; i < std::size(strings); ++i) {
        std::string value = "stale";
        ASSERT_TRUE(read.GetString("s" + std::to_string(i), value)) << i;
        EXPECT_EQ(value, strings[i]);
    }
    float nan = 0.0f;
    ASSERT_TRUE(read.GetFloat("nan", nan));
    EXPECT_TRUE(std::isnan(nan));
}

// A piece is the text between semicolons, and it is kept when it has exactly one ":" and one "_".
// The type name is not checked here, so "y:T_v" is kept, while "b:System.String_x_y" is dropped
// for its second "_". A repeated key yields one entry in its first place.
TEST(CloudTextTest, ReaderKeepsOnlyWellFormedPieces) {
    struct Case {
        const char* text;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {"", {}},
        {";;;", {}},
        {"a:System.Int32_5;b:System.String_x_y;c:System.Int32_7;", {"a", "c"}},
        {"a:System.Int32_5", {"a"}},                        // no final ";"
        {"noColon;a:b:System.Int32_1;b:NoUnderscore;", {}}, // no ":", two ":", no "_"
        {":System.Int32_1;", {""}},                         // an empty key is a key
        {"k:_;", {"k"}},                                    // empty type and value
        {"x:System.Int32_1;x:System.Int32_2;y:T_v", {"x", "y"}},
    };
    for (const Case& c : cases) {
        GameSaveData data;
        data.Deserialize(c.text);
        EXPECT_EQ(Keys(data), c.keys) << c.text;
    }

    // Bytes that are not text at all, NULs included, still give the pieces around them.
    const char bytes[] = "\xff\xfe\x00:;_;\x80q:System.Int32_9;\x00\x01";
    // The explicit length keeps the NULs inside the string, where a plain conversion would stop at
    // the first; the 1 taken off is the literal's own terminator.
    const std::string binary(bytes, sizeof bytes - 1);
    GameSaveData data;
    data.Deserialize(binary);
    int32_t q = 0;
    // The only piece with both separators; its key keeps the byte 0x80 unchanged.
    EXPECT_TRUE(data.GetInt("\x80q", q));
    EXPECT_EQ(q, 9);
}

// Deserialize does not clear the store first: level goes from 9 to the text's 3, while score,
// absent from the text, stays at 100. Code that wants only what the text holds must start from an
// empty store.
TEST(CloudTextTest, ReadingMergesOverWhatIsHeld) {
    GameSaveData data;
    data.Add<int32_t>("level", 9);
    data.Add<int32_t>("score", 100);
    data.Deserialize("level:System.Int32_3;");
    int32_t level = 0, score = 0;
    ASSERT_TRUE(data.GetInt("level", level));
    ASSERT_TRUE(data.GetInt("score", score));
    EXPECT_EQ(level, 3);
    EXPECT_EQ(score, 100);
    EXPECT_EQ(Keys(data), (std::vector<std::string>{"level", "score"}));
}

TEST(CloudTextTest, GettersNeedTheExactTypeAndAReadableValue) {
    GameSaveData data;
    data.Deserialize("str:System.String_12;int:System.Int32_12;flt:System.Single_1.5;"
                     "uns:System.UInt32_3;big:System.Int32_2147483648;word:System.Int32_ten;"
                     "neg:System.UInt32_-1;half:System.Int32_1.5;pad:System.Int32_ +8 ;"
                     "huge:System.Single_1e999;");
    // The starting values differ from the defaults, so the checks below can tell that a failed
    // getter writes 0 or "" rather than leaving its argument alone.
    int32_t i = -1;
    float f = -1;
    uint32_t u = 99;
    std::string s = "stale";
    EXPECT_FALSE(data.GetInt("str", i));
    EXPECT_EQ(i, 0);
    EXPECT_FALSE(data.GetString("int", s));
    EXPECT_EQ(s, "");
    EXPECT_FALSE(data.GetFloat("int", f));
    EXPECT_FALSE(data.GetUint("int", u));
    // Even a 3 that would fit an int32_t is refused, since the stored type has to match and no
    // conversion is tried.
    EXPECT_FALSE(data.GetInt("uns", i));
    EXPECT_FALSE(data.GetInt("missing", i));
    EXPECT_TRUE(data.GetString("str", s));
    EXPECT_EQ(s, "12");
    EXPECT_TRUE(data.GetFloat("flt", f));
    EXPECT_EQ(f, 1.5f);

    // Cloud text is outside input: a value that does not read as its type counts as absent.
    engine::DebugLog::ClearRing();
    // One value past the int32_t maximum, one that is no number, and one with text left over after
    // the digits.
    for (const char* key : {"big", "word", "half"}) {
        // Set afresh on each pass, so the 0 must come from this call and not from the one before.
        i = 5;
        EXPECT_FALSE(data.GetInt(key, i)) << key;
        EXPECT_EQ(i, 0) << key;
    }
    // Must not wrap round to 4294967295.
    EXPECT_FALSE(data.GetUint("neg", u));
    EXPECT_EQ(u, 0u);
    // Too large for a float, so it is refused rather than turned into infinity, although a stored
    // infinity does read back.
    EXPECT_FALSE(data.GetFloat("huge", f));
    EXPECT_TRUE(engine::DebugLog::Contains("savegame-: unreadable value ignored: word:"));
    // Spaces around the number and a leading plus are accepted.
    EXPECT_TRUE(data.GetInt("pad", i));
    EXPECT_EQ(i, 8);
}

TEST(CloudTextTest, EntriesThatWouldNotReadBackAreRefused) {
    struct Case {
        std::string key;
        std::string value;
    };
    // Each would split into other entries, or vanish, the next time the text is read; the worst
    // would let a tutorial name set the level.
    const Case refused[] = {{"a:b", "y"},
                            {"a;b", "y"},
                            {"name", "x_y"},
                            {"name", "x:y"},
                            {"name", "x;y"},
                            {"x;level:System.Int32_99", "yes"},
                            {"k", "v;level:System.Int32_99"}};
    GameSaveData data;
    // Held so that a smuggled level would show. Stored as it stands, the last case would be
    // written "k:System.String_v;level:System.Int32_99;" and the next read would turn this 4 into
    // 99.
    data.Add<int32_t>("level", 4);
    engine::DebugLog::ClearRing();
    for (const Case& c : refused) {
        EXPECT_FALSE(data.Add<std::string>(c.key, c.value)) << c.key << " " << c.value;
        EXPECT_EQ(data.Find(c.key), nullptr);
    }
    // The type name is checked too, and this way in applies the same rule as Add: the "_" in
    // "Bad_Type" would give the piece two.
    EXPECT_FALSE(data.AddToDeserializedData(KeyValueType("k", "1", "Bad_Type")));
    EXPECT_TRUE(engine::DebugLog::Contains(
        "savegame-: left out of the cloud save (separator): k:Bad_Type_1"));
    EXPECT_EQ(data.Serialize(), "level:System.Int32_4;");

    // Refusing a new value drops the old one under that key; the others keep their places.
    data.Add<std::string>("a", "1");
    data.Add<std::string>("b", "2");
    // Add both returns false and removes "a", so the old "1" cannot be saved as if it were
    // current.
    EXPECT_FALSE(data.Add<std::string>("a", "1_0"));
    data.Add<std::string>("b", "3");
    EXPECT_EQ(data.Serialize(), "level:System.Int32_4;b:System.String_3;");
    // Removing the first entry moves "b" up, and "c" must then be added behind it.
    data.Erase("level");
    data.Add<std::string>("c", "4");
    EXPECT_EQ(data.Serialize(), "b:System.String_3;c:System.String_4;");
    // Erasing a key that is already gone is allowed and does nothing to the rest.
    data.Erase("level");

    // "_" in a key is harmless: the key ends at the one ":".
    EXPECT_TRUE(data.Add<std::string>("my_tutorial", "yes"));
    GameSaveData read;
    read.Deserialize(data.Serialize());
    std::string value;
    EXPECT_TRUE(read.GetString("my_tutorial", value));
    EXPECT_EQ(value, "yes");
}

} // namespace
