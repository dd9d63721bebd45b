/*
 * Plays the cut scene of one level as a routine: the timeline runs until a trigger's moment,
 * pauses there while lines are shown one by one, each ended by a press, and then resumes. Run
 * drives it all and starts with LoadCutScene, which fills the shared director, cutSceneAssets and
 * eventTriggers that the remaining methods work on. A trigger can hand over to the tutorial system
 * in the middle, and Run waits for that before it shows the lines. The level's key is saved after
 * the timeline has stopped playing.
 */
#include "tutorial/CutSceneManager.h"

#include "background/BackgroundScene.h"
#include "debug/DebugSettingsManager.h"
#include "engine/input/Input.h"
#include "engine/scene/Layers.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/timeline/TimelinePlayer.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "stage/GameHost.h"
#include "stage/GameUI.h"
#include "tutorial/TutorialSystem.h"

namespace {

constexpr float TEXT_MOVE_SECONDS = 0.5f;
constexpr float TEXT_PAUSE_SECONDS = 0.2f;

void SetImageActive(engine::Image* image, bool active) {
    if (image) {
        image->GetObject().SetActive(active);
    }
}

} // namespace

// The list of cut scenes is copied from the UI once, here. Without a UI it stays empty, so
// LoadCutScene finds nothing and Run returns early.
CutSceneManager::CutSceneManager(GameUI* gameUI, TutorialSystem* tutorial)
    : ui(gameUI), tutorialSystem(tutorial),
      cutSceneSaveState(std::make_unique<CutSceneSaveState>()) {
    if (ui) {
        cutScenes = ui->cutScenes;
    }
}

CutSceneManager::~CutSceneManager() = default;

OrbitUI::CutScene* CutSceneManager::LoadCutScene(int level) {
    OrbitUI::CutScene* found = nullptr;
    for (OrbitUI::CutScene* cutScene : cutScenes) {
        if (cutScene && cutScene->levelToPlayOn == level) {
            found = cutScene;
        }
    }
    // When nothing matches, the members keep what an earlier call loaded, so a caller must test
    // the result before it uses them.
    if (found) {
        director = found->director;
        cutSceneAssets = found->cutSceneAssets;
        // Run iterates over this vector across its suspensions, so no other cut scene may be
        // loaded while one is playing.
        eventTriggers =
            cutSceneAssets ? cutSceneAssets->eventTriggers : std::vector<CutSceneTimeTrigger>{};
    }
    return found;
}

void CutSceneManager::MoveInPlanet() {
    // Without a host the level counts as 0 and the background still advances.
    const int level = GameHost::Instance ? GameHost::Instance->GetLevel() : 0;
    if (level <= 0 && ui && ui->backgroundScene) {
        ui->backgroundScene->UpdateScene();
    }
}

void CutSceneManager::SetCutSceneUIActive(bool active) {
    if (cutSceneAssets) {
        cutSceneAssets->GetObject().SetActive(active);
    }
}

engine::Routine CutSceneManager::Run(int level) {
    const std::string key = CutSceneSaveState::KeyForLevel(level);
    if (!DebugSettingsManager::Current().CUTSCENE_0 ||
        cutSceneSaveState->IsCutSceneCompleted(key)) {
        // The background is otherwise advanced by the trigger that starts the tutorial. That
        // trigger does not play here, so the step is made up for.
        MoveInPlanet();
        co_return;
    }
    OrbitUI::CutScene* cutScene = LoadCutScene(level);
    if (!cutScene || !director) {
        co_return;
    }
    director->Play();
    if (ui) {
        ui->SetElementActive(cutScene->id, true);
    }
    for (const CutSceneTimeTrigger& trigger : eventTriggers) {
        // A frame that jumps past the trigger's window, or a timeline that ended before it,
        // still fires it: the scene never hangs on a missed moment.
        for (;;) {
            co_await engine::EndOfFrame{};
            const double t = director->Time();
            // A trigger at 3.0 s fires on the first frame end later than 2.9 s. Triggers are taken
            // in list order, so one with an earlier time than its predecessor fires at the next
            // frame end.
            if (t > trigger.time - EPSILON || !director->IsPlaying()) {
                break;
            }
        }
        director->Pause();
        if (trigger.IsTutorialNeeded) {
            MoveInPlanet();
            if (ui) {
                ui->ToggleActiveElements(engine::Layers::FromName("Menu"));
            }
            SetImageActive(trigger.talkingHead, false);
            SetCutSceneUIActive(false);
            if (tutorialSystem) {
                // The tutorial plays to its end with the timeline still paused; the lines of this
                // trigger follow it.
                co_await tutorialSystem->StartTutorial(level);
            }
        }
        SetImageActive(trigger.talkingHead, true);
        SetCutSceneUIActive(true);
        for (const std::string& line : trigger.text) {
            co_await DisplayAnimatedText(line, trigger.textPos);
            co_await WaitForClick();
        }
        SetImageActive(trigger.talkingHead, false);
        SetCutSceneUIActive(false);
        director->Resume();
    }
    while (director->IsPlaying()) {
        co_await engine::EndOfFrame{};
    }
    // Saved last, so a scene that is stopped before its end plays again next time.
    cutSceneSaveState->SaveString(key);
    if (ui) {
        ui->SetElementActive(cutScene->id, false);
    }
}

engine::Routine CutSceneManager::DisplayAnimatedText(std::string text,
                                                     engine::Vector3 textPosition) {
    if (!cutSceneAssets) {
        co_return;
    }
    if (cutSceneAssets->textLabel) {
        cutSceneAssets->textLabel->SetText(text);
    }
    if (engine::RectTransform* rect = cutSceneAssets->GetRectTransform()) {
        co_await engine::TransformTweens::MoveAnchored(*rect, {textPosition.x, textPosition.y},
                                                       TEXT_MOVE_SECONDS);
    }
    // With the move this makes 0.7 s before WaitForClick begins to look for a press, so a press
    // made during the slide does not dismiss the line.
    co_await engine::WaitSecondsRealtime{TEXT_PAUSE_SECONDS};
}

engine::Routine CutSceneManager::WaitForClick() {
    engine::Image* finger = cutSceneAssets ? cutSceneAssets->finger : nullptr;
    if (finger) {
        finger->GetObject().SetActive(true);
        engine::TransformTweens::Scale(finger->GetTransform(), 1.5f, 1.0f).SetLoops(-1);
    }
    mWaitingForClick = true;
    for (;;) {
        // Waiting a frame before the first test keeps the press that ended the previous line from
        // ending this one too.
        co_await engine::NextFrame{};
        if (engine::Input::GetMouseButtonDown(0)) {
            break;
        }
    }
    mWaitingForClick = false;
    if (finger) {
        // The pulse loops without end and has to be killed. That can leave the finger at a scale
        // between 1 and 1.5, hence the reset before it is hidden.
        engine::TweenManager::Default().Kill(&finger->GetTransform());
        finger->GetTransform().SetLocalScale(engine::Vector3::One());
        finger->GetObject().SetActive(false);
    }
}
