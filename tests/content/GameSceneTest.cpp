/*
 * Builds the game's scene headlessly through ContentScene and checks it from static wiring up to a
 * level in play. Every test makes its own ContentScene, which fills the OrbitRefs, OrbitAPI and
 * CameraWrapper statics that the checks then read beside the scene's own parts. Two tests need no
 * frames at all. The others step the engine by hand, because layout, particles and the start-up
 * advance only with its frames. Pointers are mostly asserted before they are followed, so a
 * missing part ends the test with a message instead of a crash.
 */
#include "ContentScene.h"

#include "background/BackgroundScene.h"
#include "content/Art.h"
#include "content/ScaledEffect.h"
#include "engine/DebugLog.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Layers.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "presentation/Board.h"
#include "presentation/BoosterContainer.h"
#include "presentation/Boss.h"
#include "presentation/GameEffects.h"
#include "presentation/Goal.h"
#include "presentation/GoalsContainer.h"
#include "presentation/OrbitGridType.h"
#include "presentation/OrbitParticleSystem.h"
#include "presentation/Piece.h"
#include "progress/PlayerProgress.h"
#include "shell/OrbitAPI.h"
#include "shell/SplashScreenManager.h"
#include "stage/CameraWrapper.h"
#include "stage/GameUI.h"
#include "stage/OrbitConstants.h"
#include "stage/OrbitRefs.h"
#include "ui/OrbitButton.h"
#include "ui/OrbitGrid.h"
#include "ui/OrbitImage.h"
#include "ui/OrbitWindow.h"
#include "ui/UIBuildFactory.h"
#include "ui/UIMarkers.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

using content_test::ContentScene;

namespace {

/// What the UI build of the start-up looks up by id.
const char* const LAID_OUT_IDS[] = {"goals", "board", "boosters", "bg_scene"};

} // namespace

// Nothing here runs a frame, so all that is checked must hold as soon as the scene is built, and
// whatever the test presses or creates must take effect within the call itself.
TEST(GameScene, RootsAndEveryViewTheGameReadsAreWired) {
    ContentScene s;
    engine::Scene& scene = s.Scene();
    ASSERT_NE(OrbitRefs::ui, nullptr);
    EXPECT_EQ(&OrbitRefs::ui->GetObject(), scene.Find("_UI", true));
    ASSERT_NE(OrbitRefs::effects, nullptr);
    EXPECT_EQ(&OrbitRefs::effects->GetObject(), scene.Find("_EFFECTS", true));
    EXPECT_EQ(OrbitRefs::inputSystem, scene.Find("InputSystems", true));
    ASSERT_NE(OrbitConstants::I(), nullptr);
    EXPECT_GT(OrbitConstants::I()->GAME_MOVES_DIFFICULTY, 0.0f);
    EXPECT_GE(OrbitConstants::I()->GOAL_TARGET_RANGE.x, 2);
    ASSERT_NE(OrbitAPI::Instance, nullptr);
    ASSERT_NE(CameraWrapper::Instance, nullptr);
    EXPECT_EQ(CameraWrapper::Instance->mainCamera, s.parts.camera);
    // Comparing whole vectors also rules out a second camera or a null entry in the list.
    EXPECT_EQ(CameraWrapper::Instance->cameras, std::vector<engine::Camera*>{s.parts.camera});

    // Bound only after the assertion above has shown the pointer is set; the rest of the test goes
    // through this reference.
    GameUI& ui = *OrbitRefs::ui;
    // The front door: each window and control the start-up and the settings read.
    EXPECT_NE(ui.windowSplashScreen, nullptr);
    ASSERT_NE(ui.splashScreen, nullptr);
    EXPECT_TRUE(ui.splashScreen->animalTemplate.Valid());
    ASSERT_NE(ui.windowMainMenu, nullptr);
    EXPECT_NE(ui.windowMainMenu->buttonStart, nullptr);
    ASSERT_NE(ui.settingsWindow, nullptr);
    EXPECT_NE(ui.settingsWindow->toggleMusic, nullptr);
    EXPECT_NE(ui.settingsWindow->toggleSounds, nullptr);
    EXPECT_NE(ui.settingsWindow->ratingButton, nullptr);
    ASSERT_NE(ui.buttonShowSettings, nullptr);
    EXPECT_NE(ui.buttonShowSettings->button, nullptr);
    EXPECT_NE(ui.canvasMain, nullptr);
    // Two names for one object: code that goes through either field must reach the same board.
    EXPECT_EQ(ui.visualBoard, ui.board);

    ASSERT_NE(ui.playerProgress, nullptr);
    const OrbitUI::PlayerProgress& progress = *ui.playerProgress;
    EXPECT_NE(progress.textLevel, nullptr);
    EXPECT_NE(progress.textScore, nullptr);
    EXPECT_NE(progress.textMovesLeft, nullptr);
    EXPECT_NE(progress.centerPoint, nullptr);
    // The popup templates make what the progress effects fill in.
    engine::SceneObject* score = scene.Instantiate(progress.scorePopup, s.parts.uiObject);
    // Both popups are instantiated from their templates because the component and its text field
    // can only be looked at on a copy. The assertions come in order of dependence: the object,
    // then its component, then the field.
    ASSERT_NE(score, nullptr);
    ASSERT_NE(score->GetComponent<OrbitUI::PopupScore>(), nullptr);
    EXPECT_NE(score->GetComponent<OrbitUI::PopupScore>()->textPoints, nullptr);
    engine::SceneObject* rating = scene.Instantiate(progress.ratingPopup, s.parts.uiObject);
    ASSERT_NE(rating, nullptr);
    ASSERT_NE(rating->GetComponent<OrbitUI::PopupRating>(), nullptr);
    EXPECT_NE(rating->GetComponent<OrbitUI::PopupRating>()->textRating, nullptr);

    ASSERT_NE(ui.goalsContainer, nullptr);
    EXPECT_NE(ui.goalsContainer->layout, nullptr);
    // Piece type 2 with a target of 9 must come out as the text "9" and the sprite named
    // PieceName(2). This shows that the goal template's text and icon are connected, not merely
    // present.
    OrbitUI::Goal* goal = ui.goalsContainer->CreateGoal(
        content::Art::PieceName(2), content::Art::Get(content::Art::PieceName(2)), 9);
    ASSERT_NE(goal, nullptr);
    ASSERT_NE(goal->textTargetAnimals, nullptr);
    EXPECT_EQ(goal->textTargetAnimals->GetText(), "9");
    ASSERT_NE(goal->imageIcon, nullptr);
    EXPECT_EQ(goal->imageIcon->image->SpriteName(), content::Art::PieceName(2));

    ASSERT_NE(ui.backgroundScene, nullptr);
    // The field has a more general type than the scene behind it. The map limits, ship positions
    // and planets below are reached through SpaceBackgroundScene, so another kind of background
    // would give null here and stop the test.
    auto* space = dynamic_cast<OrbitUI::SpaceBackgroundScene*>(ui.backgroundScene);
    ASSERT_NE(space, nullptr);
    for (engine::Transform* t :
         {space->mapMinX, space->mapMaxX, space->mapMinY, space->mapMaxY, space->planetStart,
          space->planetEnd, space->ship, space->extraLargeShip, space->goalPickupStart,
          space->goalPickupEnd}) {
        EXPECT_NE(t, nullptr);
    }
    EXPECT_NE(space->bounds, nullptr);
    // Without this, an empty planet list would let the loop below pass without checking anything.
    EXPECT_FALSE(space->planets.empty());
    for (const auto& planet : space->planets) {
        EXPECT_NE(planet, nullptr);
    }

    ASSERT_NE(ui.boosterContainer, nullptr);
    EXPECT_EQ(ui.boosterContainer->boosterSprites.size(), 3u);
    // The first argument selects the icon: 1 must show the sprite named BoosterName(1).
    OrbitUI::Booster* booster = ui.boosterContainer->CreateBooster(1, 2);
    ASSERT_NE(booster, nullptr);
    EXPECT_NE(booster->textAmount, nullptr);
    ASSERT_NE(booster->imageIcon, nullptr);
    EXPECT_EQ(booster->imageIcon->image->SpriteName(), content::Art::BoosterName(1));

    ASSERT_NE(ui.boss, nullptr);
    EXPECT_NE(ui.boss->rectBoss, nullptr);
    EXPECT_NE(ui.boss->textCageThrowCountdown, nullptr);
    EXPECT_NE(ui.boss->imgUpperBG, nullptr);
    EXPECT_NE(ui.boss->imgLowerBG, nullptr);
    EXPECT_NE(ui.boss->rectDecorations, nullptr);
    // The cage is a template, so it is proven by making a copy under the boss, which works
    // although the boss itself is switched off.
    EXPECT_NE(scene.Instantiate(ui.boss->goCage, &ui.boss->GetObject()), nullptr);
    EXPECT_FALSE(ui.boss->GetObject().ActiveSelf()) << "the boss shows on boss levels only";

    ASSERT_NE(ui.markers, nullptr);
    EXPECT_GE(ui.markers->shuffleTransforms.size(), 2u);
    for (engine::RectTransform* t : ui.markers->shuffleTransforms) {
        EXPECT_NE(t, nullptr);
    }
    EXPECT_NE(ui.markers->shuffleT, nullptr);
    EXPECT_NE(ui.markers->shuffleB, nullptr);
    EXPECT_NE(ui.markers->shuffleL, nullptr);
    EXPECT_NE(ui.markers->shuffleR, nullptr);

    ASSERT_NE(ui.windowMissionSuccess, nullptr);
    EXPECT_NE(ui.windowMissionSuccess->score, nullptr);
    EXPECT_NE(ui.windowMissionSuccess->button, nullptr);
    EXPECT_NE(ui.windowMissionSuccess->stripeBG, nullptr);
    ASSERT_NE(ui.windowMissionFailed, nullptr);
    EXPECT_NE(ui.windowMissionFailed->text, nullptr);
    EXPECT_NE(ui.windowMissionFailed->button, nullptr);
    // Has to come before the loop further down, which opens both windows in turn.
    EXPECT_FALSE(ui.IsWindowOpen()) << "the level-end windows start closed";
    // The show-and-hide of the in-game UI leaves the windows to the level flow.
    const int menu = engine::Layers::FromName("Menu");
    // A negative index ends the test here, so the two comparisons below are made against a layer
    // that was found.
    ASSERT_GE(menu, 0);
    EXPECT_EQ(ui.windowMissionSuccess->GetObject().Layer(), menu);
    EXPECT_EQ(ui.windowMissionFailed->GetObject().Layer(), menu);
    // The level end waits for its window to close; the window's button closes it.
    for (OrbitUI::OrbitWindow* window :
         {static_cast<OrbitUI::OrbitWindow*>(ui.windowMissionSuccess),
          static_cast<OrbitUI::OrbitWindow*>(ui.windowMissionFailed)}) {
        // The casts in the loop header give both list entries one common pointer type, which a
        // braced list needs. No frame runs between Show, Press and the checks, so opening and
        // closing must both be immediate.
        window->Show();
        ASSERT_TRUE(window->IsOpen());
        // The button belongs to the two concrete window types and is not reached through
        // OrbitWindow, so it is picked by comparing addresses.
        engine::Button* button = window == ui.windowMissionSuccess ? ui.windowMissionSuccess->button
                                                                   : ui.windowMissionFailed->button;
        EXPECT_TRUE(button->Press());
        EXPECT_FALSE(window->IsOpen());
    }

    for (const char* id : LAID_OUT_IDS) {
        EXPECT_NE(ui.GetElement(id), nullptr) << id;
    }
}

// The grid is 7 by 7, which gives the 49 pieces. The checks cover the pieces' cells, the two
// sprite lists, and one piece's own images as its type and highlight change.
TEST(GameScene, BoardHoldsFortyNinePiecesOnTheGridAndBothSpriteLists) {
    ContentScene s;
    OrbitUI::Board& board = *s.parts.board;
    ASSERT_EQ(board.pieces.size(), 49u);
    OrbitUI::OrbitGrid& grid = *board.grid;
    std::set<OrbitUI::Piece*> onGrid;
    for (int r = 0; r < 7; ++r) {
        for (int c = 0; c < 7; ++c) {
            // GetPiece takes the column first while finalLocation is indexed by row first. For c =
            // 3 and r = 4 the piece is GetPiece(3, 4), and its place is finalLocation[4][3], at x
            // = 3 cell widths and y = 4 cell heights. Swapping either pair would go unnoticed on
            // the diagonal only.
            OrbitUI::Piece* piece = board.GetPiece(c, r);
            ASSERT_NE(piece, nullptr);
            onGrid.insert(piece);
            // Compared exactly: places are plain multiples of the cell size from the grid's
            // origin, with no margin or half-cell offset.
            EXPECT_EQ(grid.finalLocation[r][c].x, grid.cellWidth * c);
            EXPECT_EQ(grid.finalLocation[r][c].y, grid.cellHeight * r);
        }
    }
    // A set drops repeats, so a piece returned for two cells would leave fewer than 49 entries.
    EXPECT_EQ(onGrid.size(), 49u) << "every cell has a piece of its own";
    EXPECT_TRUE(board.pieceTemplate.Valid());

    ASSERT_EQ(grid.normalGridTypes.size(), 6u);
    ASSERT_EQ(grid.bossGridTypes.size(), 9u);
    std::set<std::string> normalNames;
    for (OrbitUI::OrbitGridType* type : grid.normalGridTypes) {
        normalNames.insert(type->uiImage->SpriteName());
    }
    EXPECT_EQ(normalNames.size(), 6u) << "each colour is its own goal, so its own sprite name";
    ASSERT_NE(grid.matchAnySprite, nullptr);
    // The match-any sprite must not share a name with one of the six colours, or a lookup by
    // sprite name could not tell them apart.
    EXPECT_EQ(normalNames.count(grid.matchAnySprite->name), 0u);

    OrbitUI::Piece& piece = *board.GetPiece(3, 4);
    ASSERT_NE(piece.image, nullptr);
    ASSERT_NE(piece.highlight, nullptr);
    // Checked before ShowHighlight is called below, since a fresh piece must start without its
    // highlight.
    EXPECT_FALSE(piece.highlight->GetObject().ActiveSelf());
    ASSERT_EQ(piece.highlightSprites.size(), 2u);
    EXPECT_NE(piece.highlightSprites[0], piece.highlightSprites[1]);
    EXPECT_NE(piece.sheenImage, nullptr);
    for (int type = 0; type < 6; ++type) {
        // The same piece goes through types 0 to 5, so each call must also replace the sprite left
        // by the one before.
        piece.SetType(type);
        EXPECT_EQ(piece.image->SpriteName(), content::Art::PieceName(type));
    }
    piece.ShowHighlight(OrbitUI::Piece::HIGHLIGHT_PRESSED);
    EXPECT_TRUE(piece.highlight->GetObject().ActiveInHierarchy());
}

TEST(GameScene, UiBuildPlacesEveryLaidOutElementAndTheBoardsPieces) {
    ContentScene s;
    // Drops what building the scene logged, so the two checks for missing elements judge only the
    // first frame and the UI build.
    engine::DebugLog::ClearRing();
    s.engine->RunFrames(1);
    // The factory reads its layout from the directory held in OrbitRefs. Build is called directly
    // because this scene was made without the start-up.
    OrbitUI::UIBuildFactory factory(OrbitRefs::uiBootstrapFilesDir);
    factory.Build();
    // Every id of the built-in layout, placeholders too, names an element of the scene.
    EXPECT_FALSE(engine::DebugLog::Contains("Missing ui element"));
    EXPECT_FALSE(engine::DebugLog::Contains("board grid not set up"));
    s.engine->RunFrames(1);
    // The board's lower-left corner at (13 %, 17 %) of the screen; the top-right piece inside.
    const engine::Vector3 corner = s.parts.board->GetTransform().Position();
    // On the 1080 x 1920 screen the corner belongs at x = 140.4 and y = 326.4, give or take one
    // pixel.
    EXPECT_NEAR(corner.x, 0.13f * 1080, 1.0f);
    EXPECT_NEAR(corner.y, 0.17f * 1920, 1.0f);
    const engine::Vector3 last = s.parts.board->GetPiece(6, 6)->GetTransform().Position();
    // The piece in column 6, row 6 must lie left of 939.6 and below 1036.8. The lower limit of 756
    // on x catches the opposite mistake, a grid so small that its pieces bunch up near the corner.
    EXPECT_LT(last.x, 0.87f * 1080);
    EXPECT_LT(last.y, 0.54f * 1920);
    EXPECT_GT(last.x, 0.7f * 1080);
}

// Each effect goes through a full cycle: fetched by name, played, seen alive with particles, then
// left to finish. The next name starts only after the previous effect's pool reports nothing in
// use.
TEST(GameScene, EveryNamedEffectPlaysAndGoesBackToItsPool) {
    ContentScene s;
    s.engine->RunFrames(1);
    engine::DebugLog::ClearRing();
    GameEffects& effects = *OrbitRefs::effects;
    for (const char* name : {"teleport", "boosterRow", "boosterCol", "sparkleArea", "sparkleFlash",
                             "dustExplosion", "confetti", "coinFireworks2", "coinWisp"}) {
        // Adds the effect's name to any failure inside the loop.
        SCOPED_TRACE(name);
        OrbitUI::OrbitParticleSystem* effect = effects.GetParticleSystem(name);
        ASSERT_NE(effect, nullptr);
        ASSERT_NE(effect->ps, nullptr);
        effect->Play({500, 900, 0});
        s.engine->RunFrames(2);
        // Two frames are enough for particles to appear, and no effect here may end before then.
        EXPECT_TRUE(effect->ps->IsAlive());
        EXPECT_GT(effect->ps->Emitter().ParticleCount(), 0);
        // Every effect is a one-shot that ends by itself.
        s.engine->RunFrames(4 * 60);
        // A pooled effect is used again, so it must not be set to destroy itself when it
        // completes.
        EXPECT_FALSE(effect->destroyOnComplete);
        // After 240 more frames, four seconds at 60 a second, no instance may still be counted as
        // in use. An effect that looped would stay at one and fail here.
        EXPECT_EQ(effects.FindPool(name)->InUseCount(), 0);
    }
    EXPECT_FALSE(engine::DebugLog::Contains("No particle effect named"));
    EXPECT_FALSE(engine::DebugLog::Contains("Num unexpected particle systems"));
}

TEST(GameScene, RealStartUpReachesThePlayingBoardWithoutAMenuToPress) {
    // With the main menu switched off the start-up must not wait for its start button.
    ContentScene s(true);
    // The limit of 1500 frames, 25 seconds at 60 a second, turns a start-up that waits forever
    // into a failure of the assertion below instead of a hang. The loop leaves as soon as the main
    // loop runs.
    for (int frame = 0; frame < 1500 && !OrbitAPI::Instance->IsMainLoopRunning(); ++frame) {
        s.engine->RunFrame();
    }
    ASSERT_TRUE(OrbitAPI::Instance->IsMainLoopRunning());
    s.engine->RunFrames(30);
    for (OrbitUI::Piece* piece : s.parts.board->pieces) {
        // The range is asserted first because imageType is then used to ask for the expected
        // sprite name. A piece with no type, or one outside the six colours, stops the test.
        ASSERT_GE(piece->imageType, 0);
        ASSERT_LT(piece->imageType, 6);
        EXPECT_EQ(piece->image->SpriteName(), content::Art::PieceName(piece->imageType));
        EXPECT_TRUE(piece->image->Enabled());
    }
    // Levels are numbered from zero in the label too.
    EXPECT_EQ(s.parts.progress->textLevel->GetText(), "MISSION 0");
    EXPECT_TRUE(OrbitRefs::inputSystem->ActiveSelf()) << "touch is on once the level plays";
    EXPECT_TRUE(s.parts.board->GetObject().ActiveInHierarchy());
    EXPECT_TRUE(OrbitRefs::ui->backgroundScene->GetObject().ActiveInHierarchy())
        << "the first level shows its background scene";
}

TEST(GameScene, EffectsKeepTheirSizeNextToTheUiOnAnyScreen) {
    // The desktop window opens at half the reference size: the UI is drawn at half scale, and so
    // must the particles be, or a coin burst would be twice the size of the board's cells.
    for (const auto& [width, height, scale] :
         {std::tuple{1080, 1920, 1.0f}, std::tuple{540, 960, 0.5f}}) {
        SCOPED_TRACE(width);
        // A new scene for each size, since the screen size is fixed when the backend is made.
        ContentScene s(false, width, height);
        s.engine->RunFrames(1);
        OrbitUI::OrbitParticleSystem* coins =
            OrbitRefs::effects->GetParticleSystem("coinFireworks2");
        ASSERT_NE(coins, nullptr);
        auto* scaled = coins->GetObject().GetComponent<content::ScaledEffect>();
        ASSERT_NE(scaled, nullptr);
        // ScaledEffect keeps the authored values in base, so the expected size is taken from
        // there, not from the live effect that Play is about to change.
        const float authored = scaled->base.startSizeMax;
        coins->Play({100, 100, 0});
        EXPECT_NEAR(coins->ps->Effect().startSizeMax, authored * scale, 0.01f);
        // The ratio of speed to size must stay at 400 / 36, about 11.1, on both screens. For
        // instance, size 36 with speed 400 becomes 18 with 200 at half scale. If only the size
        // were halved, the ratio would double to about 22.2 and the particles would fly too far
        // for their size.
        EXPECT_NEAR(coins->ps->Effect().speedMax / coins->ps->Effect().startSizeMax, 400.0f / 36.0f,
                    0.01f)
            << "speeds scale with sizes";
    }
}
