/*
 * Extends the board-view fixture into a playable level. The constructor tunes the constants, makes
 * the colour board, hangs the UI objects on `ui`, runs one frame and then, unless told not to,
 * calls MakeLevel, which publishes the manager through `facade` and `vbm`. Tests advance time with
 * RunUntil and can finish a level with MeetGoals. The scene owns the level manager and borrows the
 * view pointers. Teardown goes in a fixed order: routines, the facade's pointer, then the manager.
 */
#pragma once

// The level flow on the headless engine: the board view with its colour sprites and spare
// pieces, a goals row, the progress panel, both level-end windows, an empty booster tray with
// its template, the boss view, and the real level manager made over them.

#include "BoardViewScene.h"
#include "content/PlayTuning.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "input/UserExperienceManager.h"
#include "level/BoosterManager.h"
#include "level/BossManager.h"
#include "level/GoalManager.h"
#include "level/LevelManager.h"
#include "presentation/BoosterContainer.h"
#include "presentation/Boss.h"
#include "presentation/Goal.h"
#include "presentation/GoalsContainer.h"
#include "presentation/VisualBoardManager.h"
#include "progress/PlayerProgress.h"
#include "progress/PlayerProgressManager.h"
#include "ui/OrbitImage.h"
#include "ui/OrbitWindow.h"
#include "ui/SmoothHorizontalLayout.h"

#include <memory>
#include <string>
#include <utility>

namespace level_test {

using Packets = LevelManager::Packets;

struct LevelScene : boardview::BoardViewScene {
    /// With `makeLevel` false the test sets the scene up further and calls MakeLevel itself.
    explicit LevelScene(bool makeLevel = true) {
        // The tuning comes first so that the 0.1 speeds assigned below stand, whatever values it
        // sets for the same fields.
        content::TuneForPlay(*constants);
        constants->SWAP_SPEED = 0.1f;
        constants->FALL_SPEED = 0.1f;
        constants->SHUFFLE_SPEED = 0.1f;
        constants->BOOSTER_FLY_IN_SPEED = 0.1f;
        InitColourBoard();
        ui->visualBoard = board;

        goals = AddGoalsRow();

        engine::SceneObject* panel = AddBox("progress", 0, 1800, 1080, 120);
        progress = panel->AddComponent<OrbitUI::PlayerProgress>();
        progress->textMovesLeft =
            AddBox("moves", 0, 0, 100, 50, panel)->AddComponent<engine::Text>();
        ui->playerProgress = progress;

        engine::SceneObject* win = AddBox("success", 0, 0, 1080, 1920);
        success = win->AddComponent<OrbitUI::SuccessWindow>();
        success->score = AddBox("score", 0, 0, 100, 50, win)->AddComponent<engine::Text>();
        success->button = AddBox("ok", 0, 0, 100, 50, win)->AddComponent<engine::Button>();
        // Both end windows start switched off, so a test that finds one active knows that the
        // level flow opened it.
        win->SetActive(false);
        ui->windowMissionSuccess = success;
        engine::SceneObject* lose = AddBox("failed", 0, 0, 1080, 1920);
        failed = lose->AddComponent<OrbitUI::FailedWindow>();
        failed->text = AddBox("text", 0, 0, 100, 50, lose)->AddComponent<engine::Text>();
        failed->button = AddBox("ok", 0, 0, 100, 50, lose)->AddComponent<engine::Button>();
        lose->SetActive(false);
        ui->windowMissionFailed = failed;

        engine::SceneObject* trayObject = AddBox("tray", 0, 100, 1080, 150);
        tray = trayObject->AddComponent<OrbitUI::BoosterContainer>();
        tray->parentLayout = &trayObject->GetTransform();
        tray->centerPoint = &AddBox("trayCentre", 540, 150, 1, 1, trayObject)->GetTransform();
        tray->boosterSprites = {Sprite("row"), Sprite("col"), Sprite("all")};
        // The builder works on the root it is handed and makes the icon, amount and grey image as
        // children of that root, so a built booster refers to its own parts and not to those of
        // another one.
        tray->boosterTemplate = Scene().RegisterPrefab(
            "boosterTemplate",
            [](engine::SceneObject& root) {
                auto* booster = root.AddComponent<OrbitUI::Booster>();
                engine::Scene& scene = root.GetScene();
                engine::SceneObject* icon = scene.CreateRectObject("icon", &root);
                booster->imageIcon = icon->AddComponent<OrbitUI::OrbitImage>();
                booster->imageIcon->image = icon->AddComponent<engine::Image>();
                booster->textAmount =
                    scene.CreateRectObject("amount", &root)->AddComponent<engine::Text>();
                booster->imageGreyOut =
                    scene.CreateRectObject("grey", &root)->AddComponent<engine::Image>();
            },
            true);
        ui->boosterContainer = tray;

        engine::SceneObject* bossObject = AddBox("boss", 0, 1300, 1080, 300);
        boss = bossObject->AddComponent<OrbitUI::Boss>();
        boss->rectBoss = AddBox("body", 500, 1400, 100, 100, bossObject)->GetRectTransform();
        boss->goCage = Scene().RegisterPrefab(
            "cage", [](engine::SceneObject& root) { root.AddComponent<engine::Image>(); }, true);
        // The boss view starts switched off like the end windows, although its body and cage
        // template are already wired up.
        bossObject->SetActive(false);
        ui->boss = boss;

        // A frame runs before the manager is made, so that LevelManager is built over objects that
        // have already been through one frame. A test that passes `makeLevel` as false also gets
        // this frame before its own setup.
        engine->RunFrames(1);
        if (makeLevel) {
            MakeLevel();
        }
    }
    ~LevelScene() {
        // The routine runner is shared and outlives this scene. It is stopped first because a
        // routine left running could resume later and touch the manager or the views after they
        // are gone.
        engine::RoutineRunner::Default().StopAll();
        if (facade) {
            // Cleared while the manager still exists, so the facade holds no dangling pointer
            // during or after the reset below.
            facade->levelManager = nullptr;
        }
        level.reset();
    }

    // Needs the views already assigned to `ui`, since the manager is constructed from it. The
    // facade's pointer is set here only after the constructor has returned. Both that pointer and
    // `vbm` are borrowed from `level` and are valid only as long as it lives.
    void MakeLevel() {
        level = std::make_unique<LevelManager>(ui, effects);
        facade->levelManager = level.get();
        vbm = level->visualBoardManager.get();
    }

    /// Runs frames until `done` holds; false when it still did not after `frames` frames.
    template <class Done> bool RunUntil(Done done, int frames = 3000) {
        // The condition is tested before each frame, so one that already holds runs no frame at
        // all. The final call below also catches a condition met by the very last frame. `done`
        // may therefore be called twice without a frame in between and should have no side
        // effects.
        for (int i = 0; i < frames && !done(); ++i) {
            engine->RunFrame();
        }
        return done();
    }

    /// Meets every goal of the level at once.
    void MeetGoals() {
        // The row may hold empty slots, which are skipped. Targets are set to 0 through the level
        // manager and not on the goal views, so the level's own bookkeeping takes part.
        for (OrbitUI::Goal* goal : goals->goals) {
            if (goal) {
                level->UpdateGoalBackendTarget(goal->id, 0, false);
            }
        }
    }

    bool InputOn() const { return inputObject->ActiveSelf(); }

    OrbitUI::GoalsContainer* goals = nullptr;
    OrbitUI::PlayerProgress* progress = nullptr;
    OrbitUI::SuccessWindow* success = nullptr;
    OrbitUI::FailedWindow* failed = nullptr;
    OrbitUI::BoosterContainer* tray = nullptr;
    OrbitUI::Boss* boss = nullptr;
    // The only owning pointer among these fields. It stays null when the test asked for no level
    // and has not yet called MakeLevel.
    std::unique_ptr<LevelManager> level;
    VisualBoardManager* vbm = nullptr;
};

} // namespace level_test
