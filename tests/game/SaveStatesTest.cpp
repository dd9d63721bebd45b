// Every feature's save state over the shared stores: defaults of a fresh install, both stores
// written together, the portable store winning over the device, and a restart from disk.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/DebugLog.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "save/BoosterSaveState.h"
#include "save/CutSceneSaveState.h"
#include "save/PlayerProgressSaveState.h"
#include "save/PlayerSaveState.h"
#include "save/SettingsSaveState.h"
#include "save/TutorialSaveState.h"

namespace {

/// What the settings save state reads from its manager.
struct Volumes {
    // Both volumes start at 1, so a test that changes one field still saves "1" for the other.
    float musicVolume = 1;
    float effectsVolume = 1;
};

/// A tray as the booster save state walks it.
struct Tray {
    // The type picks the key and the count is the value: {2, 4} is saved as booster2 with 4.
    struct Booster {
        int typeID;
        int count;
    };
    std::vector<std::unique_ptr<Booster>> boosters;
};

// The save states share static stores, so the fixture installs an empty in-memory device store
// before each test and drops the shared stores afterwards. Tests read mStore directly to tell what
// reached the device from what only the portable store holds.
class SaveStatesTest : public ::testing::Test {
protected:
    void SetUp() override { PlayerSaveState::UsePreferenceStore(mStore); }
    void TearDown() override {
        PlayerSaveState::ResetSharedStores();
        // The switch is static too. Without this, the test that turns it off would stop device
        // writes in the tests that run after it.
        GameSave::sSaveGameState = true;
    }

    // gtest builds a new fixture for each test, so no values carry over. Shared ownership lets the
    // test keep looking into the store that PlayerSaveState uses.
    std::shared_ptr<engine::MemoryPreferenceStore> mStore =
        std::make_shared<engine::MemoryPreferenceStore>();
};

TEST_F(SaveStatesTest, FreshInstallReadsAsNothingSaved) {
    PlayerProgressSaveState progress;
    Tray tray;
    BoosterSaveState boosters(tray);
    Volumes volumes;
    SettingsSaveState settings(volumes);
    CutSceneSaveState cutScenes;
    TutorialSaveState tutorials;

    // -9999 stands for "no value saved", which keeps a saved 0 distinguishable from a fresh
    // install.
    EXPECT_EQ(progress.GetLevel(), -9999);
    EXPECT_EQ(progress.GetScore(), -9999);
    // With no booster saved at all the whole result is empty, rather than three counts of -9999.
    EXPECT_FALSE(boosters.GetSavedBoosterData().has_value());
    EXPECT_EQ(settings.LoadVolume(SettingsSaveState::musicVolumeKey), 1.0f);
    EXPECT_EQ(settings.LoadVolume(SettingsSaveState::effectsVolumeKey), 1.0f);
    EXPECT_FALSE(settings.IsRated());
    EXPECT_FALSE(cutScenes.IsCutSceneCompleted(CutSceneSaveState::KeyForLevel(0)));
    EXPECT_FALSE(tutorials.IsTutorialCompleted(TutorialSaveState::BoosterTutorialName(1)));
    EXPECT_FALSE(progress.isSaveGameFailureShown);
    EXPECT_FALSE(progress.IsCloudLoadingCompleted());
}

TEST_F(SaveStatesTest, EveryFeatureWritesBothStoresUnderItsKeys) {
    PlayerProgressSaveState progress;
    progress.SaveLevel(4);
    progress.SaveScore(3400);
    Tray tray;
    BoosterSaveState boosters(tray);
    boosters.Save(2, 5);
    // Different values for music and effects, so swapped keys would show up in the checks below.
    Volumes volumes{0, 1};
    SettingsSaveState settings(volumes);
    settings.Save();
    // Only the flag leaves an entry, "rated" as "y"; the 5 appears nowhere in the text below.
    settings.SaveRating(true, 5);
    CutSceneSaveState cutScenes;
    cutScenes.SaveString(CutSceneSaveState::KeyForLevel(0));
    TutorialSaveState tutorials;
    tutorials.SaveTutorialCompleted(TutorialSaveState::BoosterTutorialName(0));

    // Each entry reads key:type_value; and entries stand in the order they were first written.
    // Volumes go in as strings, counts as Int32, and a finished tutorial is "yes" where a cutscene
    // is "y".
    EXPECT_EQ(PlayerSaveState::gameSaveData->Serialize(),
              "level:System.Int32_4;score:System.Int32_3400;booster2:System.Int32_5;"
              "musicVol:System.String_0;effectVol:System.String_1;rated:System.String_y;"
              "cutscene0:System.String_y;boosterTutorial0:System.String_yes;");
    EXPECT_EQ(mStore->GetInt("level", 0), 4);
    EXPECT_EQ(mStore->GetInt("score", 0), 3400);
    EXPECT_EQ(mStore->GetInt("booster2", 0), 5);
    EXPECT_EQ(mStore->GetString("musicVol"), "0");
    EXPECT_EQ(mStore->GetString("effectVol"), "1");
    EXPECT_EQ(mStore->GetString("rated"), "y");
    EXPECT_EQ(mStore->GetString("cutscene0"), "y");
    EXPECT_EQ(mStore->GetString("boosterTutorial0"), "yes");

    // The cloud text read into a new run alone brings every value back.
    const std::string cloud = PlayerSaveState::gameSaveData->Serialize();
    // An empty device store, so whatever is read below can only come from the cloud text.
    PlayerSaveState::UsePreferenceStore(std::make_shared<engine::MemoryPreferenceStore>());
    // A save state is constructed before gameSaveData is used again, the order followed throughout
    // these tests after a store is chosen.
    PlayerSaveState owner;
    PlayerSaveState::gameSaveData->Deserialize(cloud);
    // The save states built before the switch still work, because they look in the shared stores
    // on each read instead of keeping values of their own.
    EXPECT_EQ(progress.GetLevel(), 4);
    EXPECT_EQ(boosters.GetSavedBoosterData()->counts[2], 5);
    EXPECT_EQ(settings.LoadVolume(SettingsSaveState::musicVolumeKey), 0.0f);
    EXPECT_TRUE(settings.IsRated());
    EXPECT_TRUE(cutScenes.IsCutSceneCompleted("cutscene0"));
    EXPECT_TRUE(tutorials.IsTutorialCompleted("boosterTutorial0"));
}

TEST_F(SaveStatesTest, CloudValuesWinUntilTheFeatureWritesAgain) {
    // Placed straight into the device store, as if an earlier run had saved them, with nothing in
    // the portable store.
    mStore->SetInt("level", 9);
    mStore->SetInt("score", 500);
    PlayerProgressSaveState progress;
    EXPECT_EQ(progress.GetLevel(), 9);

    // The cloud brings only a level. It hides the device's 9, while the score, absent from the
    // cloud, still falls back to the device's 500.
    PlayerSaveState::gameSaveData->Deserialize("level:System.Int32_7;");
    EXPECT_EQ(progress.GetLevel(), 7);
    EXPECT_EQ(progress.GetScore(), 500);
    // Read from the cloud, not copied onto the device.
    EXPECT_EQ(mStore->GetInt("level", 0), 9);

    // Saving writes both stores, so 8 replaces the cloud's 7 and the device's 9 and the two agree
    // again.
    progress.SaveLevel(8);
    EXPECT_EQ(progress.GetLevel(), 8);
    EXPECT_EQ(mStore->GetInt("level", 0), 8);

    // A cloud value that does not read as its type leaves the device's value in charge.
    PlayerSaveState::gameSaveData->Deserialize("score:System.Int32_lots;");
    EXPECT_EQ(progress.GetScore(), 500);
}

// With the switch off a save skips the device but still goes into the portable store, so the value
// can be read back in this run.
TEST_F(SaveStatesTest, SwitchedOffOnlyThePortableStoreKeepsValues) {
    GameSave::sSaveGameState = false;
    PlayerProgressSaveState progress;
    progress.SaveLevel(6);
    EXPECT_EQ(progress.GetLevel(), 6);
    EXPECT_FALSE(mStore->HasKey("level"));
    EXPECT_EQ(PlayerSaveState::gameSaveData->Serialize(), "level:System.Int32_6;");
}

TEST_F(SaveStatesTest, BoosterCountsAsSavedAndTrayOrder) {
    Tray tray;
    BoosterSaveState boosters(tray);
    boosters.Save(0, 3);
    auto data = boosters.GetSavedBoosterData();
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(data->typeIds, (std::array<int, 3>{0, 1, 2}));
    // The array is indexed by booster type. Once one type is saved the result exists, and the
    // types without a value hold -9999.
    EXPECT_EQ(data->counts, (std::array<int, 3>{3, -9999, -9999}));

    // Types that are never saved (the doubles and bombs) must not write past the keys.
    engine::DebugLog::ClearRing();
    // Only types 0 to 2 have keys, so 3, -1 and 7 fall outside on both sides. The entry count
    // below stays at 1.
    boosters.Save(3, 1);
    boosters.Save(-1, 1);
    boosters.Save(7, 1);
    EXPECT_TRUE(engine::DebugLog::Contains("savegame-: booster type 7 has no saved count"));
    EXPECT_EQ(PlayerSaveState::gameSaveData->Entries().size(), 1u);

    // Type 2 stands before type 1 on purpose, so that tray order and type order differ.
    tray.boosters.push_back(std::make_unique<Tray::Booster>(Tray::Booster{2, 4}));
    tray.boosters.push_back(std::make_unique<Tray::Booster>(Tray::Booster{1, 0}));
    boosters.SaveAll();
    // Counts come back by type whatever the tray order. Type 0 is not in the tray and keeps its
    // earlier 3, and type 1 has a real saved 0, not -9999.
    EXPECT_EQ(boosters.GetSavedBoosterData()->counts, (std::array<int, 3>{3, 0, 4}));
    // New entries follow the tray, booster2 before booster1, after the booster0 written first.
    EXPECT_EQ(PlayerSaveState::gameSaveData->Serialize(),
              "booster0:System.Int32_3;booster2:System.Int32_4;booster1:System.Int32_0;");
}

TEST_F(SaveStatesTest, VolumesReadAsNumbersOrOne) {
    Volumes volumes;
    SettingsSaveState settings(volumes);
    // Changed after the save state was built: Save takes the volumes as they are at the time of
    // the call.
    volumes.musicVolume = 0;
    settings.Save();
    EXPECT_EQ(mStore->GetString("musicVol"), "0");
    EXPECT_EQ(mStore->GetString("effectVol"), "1");
    EXPECT_EQ(settings.LoadVolume("musicVol"), 0.0f);

    struct Case {
        const char* saved;
        float volume;
    };
    // Text that is empty, not a number, or not finite reads as 1, and 1e999 counts among these
    // because it overflows a float. Spaces around a number are accepted, so " 0 " gives 0.
    const Case cases[] = {{"0", 0},   {"1", 1},   {"0.5", 0.5f}, {"", 1},      {"loud", 1},
                          {"nan", 1}, {"inf", 1}, {"-inf", 1},   {"1e999", 1}, {" 0 ", 0}};
    for (const Case& c : cases) {
        mStore->SetString("effectVol", c.saved);
        // Starts a new run on the same device store. The "1" saved earlier would otherwise still
        // be in the portable store and win over the text just set.
        PlayerSaveState::UsePreferenceStore(mStore);
        SettingsSaveState nextRun(volumes);
        EXPECT_EQ(nextRun.LoadVolume("effectVol"), c.volume) << c.saved;
    }
}

TEST_F(SaveStatesTest, TutorialNameWithSeparatorsStaysLocalAndBreaksNothing) {
    PlayerProgressSaveState progress;
    progress.SaveLevel(2);
    TutorialSaveState tutorials;
    // The semicolon ends an entry and the colon ends a key, so this name would split into two
    // entries in the cloud text. It is kept on the device only.
    tutorials.SaveTutorialCompleted("boss;level:System.Int32_99");
    EXPECT_TRUE(tutorials.IsTutorialCompleted("boss;level:System.Int32_99"));

    // A value that cannot go into the cloud text must not leave an older one to be read instead.
    tutorials.SaveString("intro", "yes");
    // The underscore separates type from value, so x_y stays out of the cloud text. The earlier
    // "yes" has to leave it too, since a portable value wins over the device.
    tutorials.SaveString("intro", "x_y");
    EXPECT_EQ(tutorials.GetString("intro"), "x_y");

    // Written into the cloud text it would have set the level on the next read.
    const std::string cloud = PlayerSaveState::gameSaveData->Serialize();
    EXPECT_EQ(cloud, "level:System.Int32_2;");
    // A separate object parses the text, apart from the shared stores.
    GameSaveData read;
    read.Deserialize(cloud);
    int32_t level = 0;
    EXPECT_TRUE(read.GetInt("level", level));
    EXPECT_EQ(level, 2);
}

TEST_F(SaveStatesTest, LocalOnlyMarkers) {
    // The first call records the run by setting "test" to 1, so the second answers false. Asking
    // is not free of side effects.
    EXPECT_TRUE(PlayerSaveState::IsFirstRun());
    EXPECT_FALSE(PlayerSaveState::IsFirstRun());
    EXPECT_EQ(mStore->GetInt("test", 0), 1);

    PlayerSaveState owner;
    EXPECT_FALSE(owner.isSaveGameFailureShown);
    owner.MarkSaveFailureShown();
    EXPECT_TRUE(owner.isSaveGameFailureShown);
    EXPECT_EQ(mStore->GetInt("saveFailed", 0), 1);
    // The flag is read from the device when a save state is built, so a new one already knows of
    // the failure.
    PlayerSaveState nextRun;
    EXPECT_TRUE(nextRun.isSaveGameFailureShown);
    // Neither marker belongs in the cloud save.
    EXPECT_EQ(PlayerSaveState::gameSaveData->Serialize(), "");

    // A failed login also ends cloud loading, so the flag does not stay false for a player who
    // cannot sign in.
    owner.OnUserLoginFailed();
    EXPECT_TRUE(owner.IsCloudLoadingCompleted());
}

// Uses no fixture, so it opens and resets the shared stores itself.
TEST(SaveRestartTest, ProgressSurvivesARestartOnDisk) {
    // The process id and test name keep parallel runs apart; removing the folder first clears
    // remains of an earlier run with the same id.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("orbit-save-test-" + std::to_string(::getpid()) + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);

    PlayerSaveState::OpenPreferenceStore(dir.string());
    {
        PlayerProgressSaveState progress;
        progress.SaveLevel(11);
        progress.SaveScore(12345);
        Volumes volumes{0, 0};
        SettingsSaveState settings(volumes);
        settings.Save();
        CutSceneSaveState cutScenes;
        cutScenes.SaveString(CutSceneSaveState::KeyForLevel(11));
    }
    // Drops everything held in memory, so the second half can only get its values from disk.
    PlayerSaveState::ResetSharedStores();

    PlayerSaveState::OpenPreferenceStore(dir.string());
    {
        PlayerProgressSaveState progress;
        // The portable text is not kept on disk. Empty here, it proves that the values below come
        // from the device store.
        EXPECT_EQ(PlayerSaveState::gameSaveData->Serialize(), "");
        EXPECT_EQ(progress.GetLevel(), 11);
        EXPECT_EQ(progress.GetScore(), 12345);
        // Both fields are 1 here, so a volume of 0 below can only have been loaded.
        Volumes volumes;
        SettingsSaveState settings(volumes);
        EXPECT_EQ(settings.LoadVolume("musicVol"), 0.0f);
        EXPECT_EQ(settings.LoadVolume("effectVol"), 0.0f);
        CutSceneSaveState cutScenes;
        EXPECT_TRUE(cutScenes.IsCutSceneCompleted("cutscene11"));
        EXPECT_FALSE(cutScenes.IsCutSceneCompleted("cutscene12"));
    }
    // The stores are let go before their folder is removed.
    PlayerSaveState::ResetSharedStores();
    std::filesystem::remove_all(dir);
}

} // namespace
