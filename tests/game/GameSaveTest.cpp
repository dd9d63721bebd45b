// The local store: this run's writes cached in front of the preference store, the developer
// switch that keeps values off the device, and what a store written by someone else reads as.
#include <gtest/gtest.h>

#include <memory>

#include "engine/prefs/MemoryPreferenceStore.h"
#include "save/GameSave.h"

namespace {

class GameSaveTest : public ::testing::Test {
protected:
    void TearDown() override { GameSave::sSaveGameState = true; }

    std::shared_ptr<engine::MemoryPreferenceStore> mStore =
        std::make_shared<engine::MemoryPreferenceStore>();
};

TEST_F(GameSaveTest, WritesReachTheStoreAndReadBack) {
    GameSave save(mStore);
    EXPECT_EQ(save.GetInt("level"), -9999);
    EXPECT_EQ(save.GetString("musicVol"), "");

    save.Add<int>("level", 12);
    save.Add<std::string>("musicVol", "0");
    EXPECT_EQ(save.GetInt("level"), 12);
    EXPECT_EQ(save.GetString("musicVol"), "0");
    EXPECT_EQ(mStore->GetInt("level", 0), 12);
    EXPECT_EQ(mStore->GetString("musicVol", ""), "0");

    // A second run reads the store, not a cache it never filled.
    GameSave nextRun(mStore);
    EXPECT_TRUE(nextRun.savedInts.empty());
    EXPECT_EQ(nextRun.GetInt("level"), 12);
    EXPECT_EQ(nextRun.GetString("musicVol"), "0");
}

TEST_F(GameSaveTest, SwitchedOffNothingIsWrittenAnywhere) {
    GameSave save(mStore);
    save.SaveInt("level", 3);
    GameSave::sSaveGameState = false;
    save.SaveInt("level", 8);
    save.SaveString("rated", "y");
    EXPECT_EQ(save.GetInt("level"), 3);
    EXPECT_EQ(save.GetString("rated"), "");
    EXPECT_FALSE(mStore->HasKey("rated"));
    EXPECT_EQ(mStore->GetInt("level", 0), 3);
}

TEST_F(GameSaveTest, AKeyRewrittenAsTheOtherKindForgetsTheOldOne) {
    GameSave save(mStore);
    save.SaveString("k", "old");
    save.SaveInt("k", 5);
    EXPECT_EQ(save.GetString("k"), "");
    EXPECT_EQ(save.GetInt("k"), 5);
    save.SaveString("k", "new");
    EXPECT_EQ(save.GetInt("k"), -9999);
    EXPECT_EQ(save.GetString("k"), "new");
}

TEST_F(GameSaveTest, EntriesOfTheWrongKindReadAsMissing) {
    // The store may hold what an older build, or a hand edit, put there.
    mStore->SetString("level", "12");
    mStore->SetInt("musicVol", 1);
    GameSave save(mStore);
    EXPECT_EQ(save.GetInt("level"), -9999);
    EXPECT_EQ(save.GetString("musicVol"), "");
}

} // namespace
