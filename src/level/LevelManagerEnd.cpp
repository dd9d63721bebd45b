// The ends of a level (won or lost) and the boss battle's set-up.
#include "level/LevelManager.h"

#include "audio/AudioManager.h"
#include "background/BackgroundSceneManager.h"
#include "board/BoardManager.h"
#include "board/BoardMessageCreateNewBoard.h"
#include "core/GameManager.h"
#include "engine/Accessibility.h"
#include "engine/DebugLog.h"
#include "engine/Random.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "input/UserExperienceManager.h"
#include "level/BossManager.h"
#include "level/GoalManager.h"
#include "presentation/AnimUtils.h"
#include "presentation/GameEffects.h"
#include "presentation/GoalEffects.h"
#include "presentation/GoalsContainer.h"
#include "presentation/OrbitParticleSystem.h"
#include "presentation/VisualBoardManager.h"
#include "progress/PlayerProgressManager.h"
#include "stage/GameHost.h"
#include "stage/GameUI.h"
#include "stage/OrbitConstants.h"
#include "tutorial/TutorialSystem.h"
#include "ui/OrbitWindow.h"

// Carries a level from its win or loss into the next run, and lays out a boss level's board. The
// win and loss paths have the same shape: wait for the tutorial, hold on a window until it closes,
// prepare the board, then hand over to RunLevel. They differ in the progress they leave behind: a
// win moves the saved level up by one, a loss puts back the level, score and moves held in
// currentLevelState. Boss set-up queues its packets first and marks the boss initialized only once
// the menu and splash screen are out of the way.
const std::string LevelManager::BOSS_RESTART_BOARD = "7,7\n"
                                                     "1,3,0,2,0,1,1\n"
                                                     "2,2,1,4,4,1,0\n"
                                                     "3,3,4,3,2,0,3\n"
                                                     "2,1,4,1,4,1,3\n"
                                                     "3,1,3,4,4,1,4\n"
                                                     "1,2,3,4,3,3,1\n"
                                                     "4,02,4,3,1,2,3\n";

namespace {

// Does nothing without a GameHost, so the routines below call it unguarded.
void SetInputActive(bool active) {
    if (GameHost::Instance) {
        GameHost::Instance->SetInputActive(active);
    }
}

/// A level-end window must not be left without a way to close it.
void KeepInputOn() {
    // Runs on each frame of a window's wait loop, since input may be switched off after the window
    // opened. The ActiveSelf test limits the call to frames where input is really off.
    GameHost* api = GameHost::Instance;
    if (api && api->inputSystem && !api->inputSystem->ActiveSelf()) {
        api->SetInputActive(true);
    }
}

void PlaySound(std::string_view name) {
    if (AudioManager::Instance) {
        AudioManager::Instance->PlayEffect(name);
    }
}

/// The endless pulse that invites the player to press a window's button.
void PulseButton(engine::Button* button) {
    if (!button) {
        return;
    }
    // The pulse loops forever, so one left from an earlier showing is killed first; otherwise two
    // tweens would scale the same transform.
    engine::TweenManager::Default().Kill(&button->GetTransform());
    AnimUtils::AnimatedJellyScale(button->GetTransform(), 0.05f, 0.35f, engine::Ease::LINEAR, false)
        .SetLoops(-1)
        .SetAmbient();
}

void StopButton(engine::Button* button) {
    if (button) {
        engine::TweenManager::Default().Kill(&button->GetTransform());
    }
}

} // namespace

// A frequency of -1 accepts every level; otherwise the level must be a multiple of it. With 3,
// levels 3 and 6 qualify and level 4 does not.
bool LevelManager::ShouldShowAd() const {
    const int frequency = OrbitConstants::Tuning().AD_FREQUENCY;
    const int level = GetLevel();
    bool show = false;
    if (frequency == -1) {
        show = true;
    } else if (frequency == 0) {
        // No remainder by zero: only level 0 qualifies.
        show = level == 0;
    } else {
        show = level % frequency == 0;
    }
    if (show) {
        engine::DebugLog::Log("Interstitial ad is requested");
    }
    return show;
}

engine::Routine LevelManager::NextLevel() {
    OrbitUI::GoalsContainer* goals = goalManager->goalContainer;
    // The goal effect is awaited only for completed goals on an ordinary level; in the other cases
    // the goals are removed at once.
    if (goals && goals->AreGoalsCompleted() && !IsBossLevel() && goalManager->goalEffect) {
        co_await goalManager->goalEffect->PlayGoalEffect();
    } else if (goals) {
        goals->DestroyGoals();
    }
    SetInputActive(true);
    co_await WaitForTutorial();
    // Comes before the window and the ad check, so ShouldShowAd judges the level just reached, not
    // the one just won.
    playerProgressManager->UpdateLevel(1, true);
    co_await ShowLevelCompleteUI(GetScore());
    if (ShouldShowAd() && GameHost::Instance) {
        // The next level starts while the ad shows.
        GameHost::Instance->ShowInterstitialAd();
    }
    visualBoardManager->HighlightPieces(false);
    // A boss level gets its board from RunBossBattle, so only ordinary levels are shuffled here.
    if (!IsBossLevel()) {
        AnimateBoardShuffle();
    }
    backgroundScene->UpdateScene();
    co_await RunLevel();
}

engine::Routine LevelManager::RestartLevel() {
    co_await WaitForTutorial();
    co_await ShowLevelFailedUI();
    // False sets absolute values where NextLevel adds. A level begun with 120 points and 20 moves
    // and lost at 310 points goes back to 120 and 20.
    playerProgressManager->UpdateLevel(currentLevelState->level, false);
    playerProgressManager->UpdateScore(currentLevelState->score, false);
    // IsLevelFailed tests for movesLeft <= 0, so without this the new attempt would already count
    // as lost.
    movesLeft = currentLevelState->movesLeft;
    visualBoardManager->HighlightPieces(false);
    if (IsBossLevel()) {
        tutorialSystem->SetBoard(BOSS_RESTART_BOARD);
        // Awaited so that the board view's update is over before RunLevel starts.
        co_await visualBoardManager->Update();
    } else {
        AnimateBoardShuffle();
    }
    co_await RunLevel();
}

// Finishes only when the window is closed or destroyed, which is what holds NextLevel back.
// Without a window it returns after the half second and the next level follows directly.
engine::Routine LevelManager::ShowLevelCompleteUI(int score) {
    co_await engine::WaitSecondsRealtime{0.5f};
    SetInputActive(true);
    OrbitUI::SuccessWindow* window = missionSuccessWindow;
    if (!window) {
        engine::DebugLog::LogWarning("LevelManager: no mission-success window to show");
        co_return;
    }
    // The window can be destroyed while this routine is suspended. The loop asks the watch before
    // IsOpen, so the raw pointer is not touched after that.
    const engine::LifetimeWatch watch = window->GetObject().Watch();
    if (window->score) {
        window->score->SetText(std::to_string(score));
    }
    window->Show();
    visualBoardManager->HighlightPieces(false);
    PlaySound("missionComplete1");
    PlaySound("missionCompletedVoice1");
    if (effects) {
        if (OrbitUI::OrbitParticleSystem* confetti = effects->GetParticleSystem("confetti")) {
            confetti->Play(window->GetTransform().Position());
        }
    }
    PulseButton(window->button);
    while (watch.Alive() && window->IsOpen()) {
        KeepInputOn();
        // The rays stand still for a player who asked for less motion.
        if (window->stripeBG && !engine::Accessibility::ReduceMotion()) {
            // Scaled by the frame's unscaled time, so the turn per second does not depend on the
            // frame rate: a speed of 30 over 0.02 seconds adds 0.6.
            window->stripeBG->Rotate(OrbitConstants::Tuning().SUCCESS_BG_SPIN_SPEED *
                                     engine::Time::UnscaledDeltaTime());
        }
        co_await engine::EndOfFrame{};
    }
    if (watch.Alive()) {
        StopButton(window->button);
    }
}

engine::Routine LevelManager::ShowLevelFailedUI() {
    SetInputActive(true);
    OrbitUI::FailedWindow* window = missionFailedWindow;
    if (!window) {
        engine::DebugLog::LogWarning("LevelManager: no mission-failed window to show");
        co_return;
    }
    const engine::LifetimeWatch watch = window->GetObject().Watch();
    if (window->text) {
        window->text->SetText("Ran out of moves!");
    }
    window->Show();
    visualBoardManager->HighlightPieces(false);
    PlaySound("sfx_lose");
    PlaySound("missionFailedVoice1");
    PulseButton(window->button);
    while (watch.Alive() && window->IsOpen()) {
        KeepInputOn();
        co_await engine::EndOfFrame{};
    }
}

engine::Routine LevelManager::RunBossBattle(int level) {
    if (!IsBossLevel()) {
        co_return;
    }
    bossManager->bossData = bossManager->GetBossLevelData(level);
    // Stays false through every wait below and turns true only on the last line.
    bossManager->isInitialized = false;
    const auto frequency = OrbitConstants::Tuning().BOSS_FREQUENCY;
    const int b = engine::Random::Range(frequency.x, frequency.y);
    // The guard avoids a remainder by zero. At level 14, a drawn b of 5 gives battle 4, and a b of
    // 0 gives battle 14.
    const int battle = b == 0 ? level : level % b;
    Packets packets;
    if (GameManager::Instance) {
        if (auto* board = GameManager::Instance->Get<BoardManager>(ManagerTypes::BOARD)) {
            board->InitializeBossBattle(battle, bossManager->bossData, packets);
        }
    }
    // Packets are filled only when GameManager exists, so a non-empty list makes the unguarded
    // Instance below valid. The layout must be copied to the input side before the list is moved
    // into the queue.
    if (!packets.empty() && packets.front().Board()) {
        if (auto* ue =
                GameManager::Instance->Get<UserExperienceManager>(ManagerTypes::USER_EXPERIENCE)) {
            ue->ReplaceBoard(packets.front().Board()->mTypeLayoutArray);
        }
    }
    QueueLevelSetUp(std::move(packets));
    if (GameHost::Instance) {
        co_await GameHost::Instance->WaitForMainMenuToClose();
    }
    while (ui && ui->windowSplashScreen && ui->windowSplashScreen->IsOpen()) {
        co_await engine::EndOfFrame{};
    }
    bossManager->isInitialized = true;
}
