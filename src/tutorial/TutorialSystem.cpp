#include "tutorial/TutorialSystem.h"

#include "board/BoardDataUtils.h"
#include "board/BoardManager.h"
#include "control/UserExperienceManager.h"
#include "core/BoardMessageCreateNewBoard.h"
#include "core/GameManager.h"
#include "engine/DebugLog.h"
#include "engine/Random.h"
#include "level/LevelManager.h"
#include "presentation/Board.h"
#include "presentation/BoosterContainer.h"
#include "presentation/VisualBoardManager.h"
#include "shell/DebugSettingsManager.h"
#include "shell/GameUI.h"
#include "shell/OrbitAPI.h"

#include <cmath>
#include <stdexcept>

namespace {

constexpr float CALM_BOARD_POLL = 0.25f;
constexpr float BOOSTER_TUTORIAL_POLL = 1.0f;

} // namespace

TutorialSystem::TutorialSystem(GameUI* ui, GameEffects* effects, LevelManager* lm)
    : gameUI(ui), gameEffects(effects), levelManager(lm),
      tutorialSaveState(std::make_unique<TutorialSaveState>()) {
    if (gameUI) {
        tutorials = gameUI->tutorials;
    }
}

TutorialSystem::~TutorialSystem() = default;

const Tutorial* TutorialSystem::GetTutorial(int level, TutorialType type) const {
    const Tutorial* found = nullptr;
    for (const Tutorial* tutorial : tutorials) {
        if (tutorial && tutorial->level == level && tutorial->tutorialType == type) {
            found = tutorial;
        }
    }
    if (type == TutorialType::BOSS) {
        // Any level meets the boss tutorial.
        for (const Tutorial* tutorial : tutorials) {
            if (tutorial && tutorial->tutorialType == TutorialType::BOSS) {
                found = tutorial;
            }
        }
    }
    return found;
}

engine::Routine TutorialSystem::StartTutorial(int level) {
    const Tutorial* tutorial = GetTutorial(level, TutorialType::SWAP);
    if (!tutorial) {
        co_return;
    }
    co_await Run(*tutorial);
}

engine::Routine TutorialSystem::StartBossTutorial(int level) {
    const Tutorial* tutorial = GetTutorial(level, TutorialType::BOSS);
    if (!tutorial || tutorialSaveState->IsTutorialCompleted(tutorial->tutorialName)) {
        co_return;
    }
    co_await Run(*tutorial);
}

bool TutorialSystem::IsBoardBusy() const {
    if (gameUI && gameUI->IsWindowOpen()) {
        return true;
    }
    if (isTutorialRunning) {
        return true;
    }
    if (levelManager) {
        if (levelManager->IsLevelWon() || levelManager->IsLevelFailed()) {
            return true;
        }
        if (levelManager->visualBoardManager && levelManager->visualBoardManager->IsAnimating()) {
            return true;
        }
    }
    return false;
}

engine::Routine TutorialSystem::StartBoosterTutorial(int boosterID) {
    co_await engine::WaitSecondsRealtime{engine::Random::Range(0.0f, 0.25f)};
    while (IsBoardBusy()) {
        co_await engine::WaitSecondsRealtime{CALM_BOARD_POLL};
    }
    const std::string name = TutorialSaveState::BoosterTutorialName(boosterID);
    if (tutorialSaveState->IsTutorialCompleted(name)) {
        co_return;
    }
    if (DebugSettingsManager::Current().TUTORIAL_BOOSTER && !CanShowOverlay()) {
        // Without the overlay there is nothing to show: leave it unseen for a later run.
        engine::DebugLog::Log("TutorialSystem: no tutorial overlay for " + name);
        co_return;
    }
    SetInputActive(false);
    while (isBoosterTutorialActive) {
        co_await engine::WaitSecondsRealtime{BOOSTER_TUTORIAL_POLL};
    }
    isBoosterTutorialActive = true;
    Tutorial tutorial;
    tutorial.tutorialType = TutorialType::BOOSTER;
    tutorial.tutorialName = name;
    TutorialStep step;
    step.boosterID = boosterID;
    step.textPosition = {0.0f, 1350.0f, 0.0f};
    step.text = BoosterTutorialText(boosterID);
    tutorial.tutorialSteps.push_back(step);
    co_await Run(tutorial);
}

std::string TutorialSystem::BoosterTutorialText(int boosterID) {
    switch (boosterID) {
    case 0:
        return "A Cruiser booster will clear an entire row. Drag onto a row of your choice to try "
               "it out!";
    case 1:
        return "A Launcher booster will clear an entire column. Drag onto a column of your choice "
               "to try it out!";
    case 2:
        return "A Telescope will clear all of one-like kind of animal from the board. Drag onto "
               "the animal of your choice to try it out!";
    default:
        return {};
    }
}

bool TutorialSystem::CanShowOverlay() const {
    return gameUI && gameUI->tutorial;
}

engine::Routine TutorialSystem::Run(Tutorial tutorial) {
    while (isTutorialRunning) {
        co_await engine::EndOfFrame{};
    }
    const int type = static_cast<int>(tutorial.tutorialType);
    if (type < 0 || type >= static_cast<int>(TutorialType::MAX_TUTORIAL_TYPE)) {
        throw std::invalid_argument("Tutorial type " + std::to_string(type) + "found.");
    }
    isTutorialRunning = true;
    const DebugSettings& settings = DebugSettingsManager::Current();
    bool switchedOn = false;
    switch (tutorial.tutorialType) {
    case TutorialType::SWAP:
        switchedOn = settings.TUTORIAL_SWAP;
        break;
    case TutorialType::BOOSTER:
        switchedOn = settings.TUTORIAL_BOOSTER;
        break;
    case TutorialType::BOSS:
        switchedOn = settings.TUTORIAL_BOSS;
        break;
    default:
        break;
    }
    // A switched-off tutorial counts as seen. One that is on needs the overlay its steps are
    // drawn on; without it nothing is shown, and it stays unseen for a run that has one.
    if (!switchedOn || CanShowOverlay()) {
        tutorialSaveState->SaveTutorialCompleted(tutorial.tutorialName);
    }
    if (tutorial.tutorialType == TutorialType::BOOSTER) {
        isBoosterTutorialActive = false;
    }
    isTutorialRunning = false;
    if (levelManager && levelManager->visualBoardManager) {
        co_await levelManager->visualBoardManager->Update();
    }
    SetInputActive(true);
}

void TutorialSystem::StopTutorial() {
    if (OrbitAPI::Instance) {
        OrbitAPI::Instance->StopRoutine("SwapTutorial");
        OrbitAPI::Instance->StopRoutine("BoosterTutorial");
    }
    if (gameUI && gameUI->board) {
        gameUI->board->SetPiecesInputActive(true);
    }
    if (gameUI && gameUI->boosterContainer) {
        gameUI->boosterContainer->SetBoostersActive(true);
    }
    // The runner that waited on the stopped routine is gone with it: nothing is left running.
    isBoosterTutorialActive = false;
    isTutorialRunning = false;
    SetInputActive(true);
}

bool TutorialSystem::SetBoard(const std::string& board) {
    const BoardDataArray data = BoardDataUtils::ParseTypesIntoBoardData(board);
    if (data.IsEmpty() || !GameManager::Instance) {
        engine::DebugLog::LogWarning("TutorialSystem: not a board, kept the current one");
        return false;
    }
    auto* boardManager = GameManager::Instance->Get<BoardManager>(ManagerTypes::BOARD);
    if (!boardManager) {
        return false;
    }
    const BoardPacketList packets = boardManager->ChangeFullBoard(data);
    if (packets.empty() || !packets.front().Board()) {
        return false;
    }
    if (auto* ue =
            GameManager::Instance->Get<UserExperienceManager>(ManagerTypes::USER_EXPERIENCE)) {
        ue->ReplaceBoard(packets.front().Board()->mTypeLayoutArray);
    }
    return true;
}

SwipeDirection TutorialSystem::GetSwipeDirection(engine::Vector2 startSwipe,
                                                 engine::Vector2 endSwipe) {
    engine::Vector2 d = endSwipe - startSwipe;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    if (length > 0.0f) {
        d = d / length;
    }
    if (std::fabs(d.x) > std::fabs(d.y)) {
        return d.x > 0.0f ? SwipeDirection::RIGHT : SwipeDirection::LEFT;
    }
    return d.y > 0.0f ? SwipeDirection::UP : SwipeDirection::DOWN;
}

void TutorialSystem::SetInputActive(bool active) {
    if (OrbitAPI::Instance) {
        OrbitAPI::Instance->SetInputActive(active);
    }
}
