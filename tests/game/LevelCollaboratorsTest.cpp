/*
 * Tests the parts a level works with: the ad rule, the space background, the debug switches,
 * tutorials and cut scenes. What the level must find at its creation is hung on s.ui between
 * LevelScene s(false) and MakeLevel; the other tests take a LevelScene that already has its level.
 * Routines are driven through the scene's engine, and results are read from the scene objects, the
 * log or the saved state.
 */
#include "LevelTestScene.h"
#include "background/BackgroundScene.h"
#include "debug/DebugSettingsManager.h"
#include "engine/DebugLog.h"
#include "engine/timeline/TimelinePlayer.h"
#include "engine/ui/SpriteRenderer.h"
#include "save/CutSceneSaveState.h"
#include "tutorial/CutSceneManager.h"
#include "tutorial/TutorialSystem.h"

#include <gtest/gtest.h>

using level_test::LevelScene;

namespace {

/// A space scene with its markers and `planets` planet sprites, filling the screen.
OrbitUI::SpaceBackgroundScene* AddSpace(LevelScene& s, int planets) {
    engine::SceneObject* o = s.AddBox("bg_scene", 0, 0, 1080, 1920);
    auto* space = o->AddComponent<OrbitUI::SpaceBackgroundScene>();
    space->bounds = o->AddComponent<OrbitUI::OrbitUIElement>();
    space->bounds->rectTransform = o->GetRectTransform();
    // Addresses of the marker fields themselves, so that one loop can create an object for each
    // and store its transform in the right field.
    engine::Transform** markers[] = {&space->mapMinX, &space->mapMaxX,     &space->mapMinY,
                                     &space->mapMaxY, &space->planetStart, &space->planetEnd,
                                     &space->ship};
    int n = 0;
    for (engine::Transform** marker : markers) {
        *marker = &s.Scene().CreateObject("marker" + std::to_string(n++), o)->GetTransform();
    }
    for (int i = 0; i < planets; ++i) {
        space->planets.push_back(boardview::BoardViewScene::Sprite("planet" + std::to_string(i)));
    }
    space->planetSize = {2, 4};
    // The level fits the background while it is being created, so a test has to call this before
    // MakeLevel.
    s.ui->backgroundScene = space;
    return space;
}

std::vector<engine::SceneObject*> Planets(const OrbitUI::SpaceBackgroundScene& space) {
    std::vector<engine::SceneObject*> planets;
    for (engine::SceneObject* child : space.GetObject().Children()) {
        // True only when the name starts with "Planet ", which leaves out the markers under the
        // same parent. Children are searched afresh on each call because planets come and go.
        if (child->Name().rfind("Planet ", 0) == 0) {
            planets.push_back(child);
        }
    }
    return planets;
}

} // namespace

TEST(LevelCollaboratorsTest, InterstitialIsAskedForOnLevelsAtTheAdFrequency) {
    LevelScene s;
    struct Case {
        int frequency;
        int level;
        bool show;
    };
    // An ad is due when the level is a multiple of the frequency: 42 = 2 x 21 shows one, 22 does
    // not. With -1 every level divides evenly. Zero cannot be a divisor and is a case of its own:
    // due on level 0, not on 21.
    for (const Case& c :
         {Case{21, 21, true}, Case{21, 20, false}, Case{21, 42, true}, Case{21, 63, true},
          Case{21, 22, false}, Case{-1, 5, true}, Case{0, 0, true}, Case{0, 21, false}}) {
        s.constants->AD_FREQUENCY = c.frequency;
        s.level->playerProgressManager->UpdateLevel(c.level, false);
        // Without this, the message of an earlier case would still be found in a case that must
        // not ask for an ad.
        engine::DebugLog::ClearRing();
        EXPECT_EQ(s.level->ShouldShowAd(), c.show)
            << "frequency " << c.frequency << " level " << c.level;
        EXPECT_EQ(engine::DebugLog::Contains("Interstitial ad is requested"), c.show);
    }
}

TEST(LevelCollaboratorsTest, BackgroundIsFittedAtCreationAndAdvancesWithThePlanetOfTheLevel) {
    LevelScene s(false);
    OrbitUI::SpaceBackgroundScene* space = AddSpace(s, 5);
    s.MakeLevel();
    // Fitted by the level manager: the scene spans the bounds, planets enter from the right.
    EXPECT_EQ(space->mapMaxY->Position().y, 1920.0f);
    EXPECT_EQ(space->planetStart->Position().x, 200.0f);
    EXPECT_EQ(space->planetStart->Position().y, 960.0f);
    EXPECT_EQ(space->planetEnd->Position().x, -200.0f);

    // The level picks the planet by remainder: 7 % 5 sprites = 2, hence "Planet 2" and planets[2].
    s.level->playerProgressManager->UpdateLevel(7, false);
    space->UpdateScene();
    ASSERT_EQ(Planets(*space).size(), 1u);
    engine::SceneObject* first = Planets(*space).front();
    EXPECT_EQ(first->Name(), "Planet 2");
    EXPECT_EQ(first->GetComponent<engine::SpriteRenderer>()->GetSprite(), space->planets[2]);
    EXPECT_EQ(first->Layer(), 9);
    s.engine->RunFrames(90);
    EXPECT_EQ(space->currentPlanet, first);

    s.level->playerProgressManager->UpdateLevel(0, false);
    // planetSize is a range for the scale; equal ends leave 3 as the only possible result.
    space->planetSize = {3, 3};
    space->UpdateScene();
    s.engine->RunFrames(90);
    // The old planet has left and is gone; the new one has the lower bound as its scale.
    ASSERT_EQ(Planets(*space).size(), 1u);
    EXPECT_EQ(Planets(*space).front()->Name(), "Planet 0");
    EXPECT_EQ(Planets(*space).front()->GetTransform().LocalScale().x, 3.0f);
}

TEST(LevelCollaboratorsTest, DebugSwitchesStartAtTheValuesTheGameAssumes) {
    const auto expectAssumed = [](const DebugSettings& d) {
        EXPECT_TRUE(d.AUTO_BUILD_UI && d.ALLOW_ADS && d.SAVE_GAME_STATE && d.TUTORIAL_SWAP &&
                    d.TUTORIAL_BOOSTER && d.TUTORIAL_BOSS && d.MAIN_MENU && d.SOUND &&
                    d.CUTSCENE_0 && d.UI_DEBUG_TEXT);
        EXPECT_FALSE(d.START_WITH_BOOSTERS || d.PIECE_DEBUG_TYPE || d.SHOW_DEBUG_PANEL ||
                     d.PAUSE_BEFORE_REMOVE);
    };
    // Read before a scene or a settings component is made here, so Current must have values to
    // give without one.
    expectAssumed(DebugSettingsManager::Current());
    LevelScene s;
    auto* settings = s.api->AddComponent<DebugSettingsManager>();
    expectAssumed(*settings);
    // Changed on the component and read back through Current, which shows that Current now refers
    // to this component.
    settings->MAIN_MENU = false;
    EXPECT_FALSE(DebugSettingsManager::Current().MAIN_MENU);
    settings->PAUSE_BEFORE_REMOVE = true;
    settings->ForceDefaults();
    expectAssumed(DebugSettingsManager::Current());
}

TEST(LevelCollaboratorsTest, TutorialsAreFoundByLevelAndTypeTheBossOneOnAnyLevel) {
    LevelScene s(false);
    Tutorial swap0{TutorialType::SWAP, "swap0", 0, {}};
    Tutorial swap0b{TutorialType::SWAP, "swap0b", 0, {}};
    Tutorial boss{TutorialType::BOSS, "boss", 4, {}};
    // swap0 and swap0b share level and type, so their order decides which is found. The list is
    // set before MakeLevel because the tutorial system belongs to the level.
    s.ui->tutorials = {&swap0, &boss, &swap0b};
    s.MakeLevel();
    TutorialSystem& t = *s.level->tutorialSystem;
    EXPECT_EQ(t.GetTutorial(0, TutorialType::SWAP), &swap0b) << "the last one wins";
    EXPECT_EQ(t.GetTutorial(1, TutorialType::SWAP), nullptr);
    // The boss tutorial is listed for level 4 but is found on level 12: for this type the level is
    // not compared.
    EXPECT_EQ(t.GetTutorial(12, TutorialType::BOSS), &boss);
    EXPECT_EQ(t.GetTutorial(0, TutorialType::BOOSTER), nullptr);
    // A level without a swap tutorial starts none.
    EXPECT_TRUE(s.Run(t.StartTutorial(3), 1));
    EXPECT_FALSE(t.IsTutorialRunning());
}

TEST(LevelCollaboratorsTest, SwipeDirectionIsTheLongerAxis) {
    struct Case {
        engine::Vector2 from, to;
        SwipeDirection direction;
    };
    // The last two cases are ties. Equal lengths count as vertical, so (2, 2) is UP, and no
    // movement at all falls through to DOWN because y did not grow.
    for (const Case& c :
         {Case{{0, 0}, {5, 1}, SwipeDirection::RIGHT}, Case{{0, 0}, {-5, 1}, SwipeDirection::LEFT},
          Case{{0, 0}, {1, 5}, SwipeDirection::UP}, Case{{0, 0}, {1, -5}, SwipeDirection::DOWN},
          Case{{3, 3}, {3, 3}, SwipeDirection::DOWN}, Case{{0, 0}, {2, 2}, SwipeDirection::UP}}) {
        EXPECT_EQ(TutorialSystem::GetSwipeDirection(c.from, c.to), c.direction)
            << c.to.x << "," << c.to.y;
    }
}

TEST(LevelCollaboratorsTest, FixedBoardReplacesTheModelAndABadTextKeepsIt) {
    LevelScene s;
    TutorialSystem& t = *s.level->tutorialSystem;
    EXPECT_FALSE(t.SetBoard("not a board"));
    // The assertion is fatal because the cells below mean nothing unless this board was taken
    // over.
    ASSERT_TRUE(t.SetBoard(LevelManager::BOSS_RESTART_BOARD));
    const BoardDataArray model =
        s.Boards().State().CreateNewBoardFromCurrentBoardMesh()->mTypeLayoutArray;
    EXPECT_EQ(model.At(0, 0).type, 1) << "bottom row first";
    EXPECT_EQ(model.At(6, 1).type, 2) << "the cell written 02";
    EXPECT_EQ(model.At(6, 0).type, 4);
}

TEST(LevelCollaboratorsTest, SeenCutSceneAdvancesTheBackgroundAndPlaysNothing) {
    LevelScene s(false);
    OrbitUI::SpaceBackgroundScene* space = AddSpace(s, 2);
    engine::SceneObject* o = s.AddBox("intro", 0, 0, 1080, 1920);
    auto* cutScene = o->AddComponent<OrbitUI::CutScene>();
    cutScene->id = "intro";
    engine::TimelinePlayer director;
    director.SetDuration(2.0);
    cutScene->director = &director;
    cutScene->levelToPlayOn = 0;
    // Starts inactive, so that the later check can tell that playing the scene switched it on.
    o->SetActive(false);
    s.ui->cutScenes = {cutScene};
    // Marks the cut scene of level 0 as seen before it is run, which is why the timeline stays
    // still below.
    CutSceneSaveState().SaveString(CutSceneSaveState::KeyForLevel(0));
    s.ui->Reload();
    s.MakeLevel();

    EXPECT_TRUE(s.Run(s.level->cutSceneManager->Run(0), 1));
    EXPECT_FALSE(director.IsPlaying());
    EXPECT_EQ(Planets(*space).size(), 1u) << "the first planet moves in";

    // An unseen cut scene plays its timeline to the end, then counts as seen.
    EXPECT_TRUE(s.Run(s.level->cutSceneManager->Run(1), 1)) << "level 1 has none";
    // Takes the seen mark back, so the same cut scene is due again on level 0.
    CutSceneSaveState().SaveString("cutscene0", "n");
    engine::RoutineRunner& runner = engine::RoutineRunner::Default();
    // Started on the runner instead of through s.Run, because the test has to look at the timeline
    // while the routine is still going.
    const engine::RoutineHandle play = runner.Start(s.level->cutSceneManager->Run(0));
    s.engine->RunFrames(2);
    EXPECT_TRUE(director.IsPlaying());
    EXPECT_TRUE(o->ActiveSelf());
    ASSERT_TRUE(s.RunUntil([&] { return !runner.IsRunning(play); }, 400));
    EXPECT_TRUE(CutSceneSaveState().IsCutSceneCompleted("cutscene0"));
    EXPECT_FALSE(o->ActiveSelf());
}
