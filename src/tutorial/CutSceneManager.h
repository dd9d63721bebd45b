#pragma once

#include "engine/Math.h"
#include "engine/routine/Routine.h"
#include "save/CutSceneSaveState.h"
#include "tutorial/CutScene.h"

#include <memory>
#include <string>
#include <vector>

class GameUI;
class TutorialSystem;

/// Plays the cut scene that introduces a level, once: it is saved as seen when its timeline has
/// played to the end.
class CutSceneManager {
public:
    CutSceneManager(GameUI* ui, TutorialSystem* tutorialSystem);
    CutSceneManager(const CutSceneManager&) = delete;
    CutSceneManager& operator=(const CutSceneManager&) = delete;
    ~CutSceneManager();

    /// The level's cut scene to its end; without one (or when seen, or switched off) it returns
    /// at once.
    engine::Routine Run(int level);
    /// The last cut scene for the level, or nullptr; a found one becomes the current one.
    OrbitUI::CutScene* LoadCutScene(int level);
    engine::Routine DisplayAnimatedText(std::string text, engine::Vector3 textPosition);
    engine::Routine WaitForClick();
    void SetCutSceneUIActive(bool active);
    /// Advances the background on the first level.
    void MoveInPlanet();
    /// A line is showing and waits for a tap anywhere.
    bool IsWaitingForClick() const { return mWaitingForClick; }

    static constexpr double EPSILON = 0.1;
    static inline const std::string SAVE_KEY = "cutscene";

    GameUI* ui = nullptr;
    TutorialSystem* tutorialSystem = nullptr;
    std::vector<OrbitUI::CutScene*> cutScenes;
    engine::TimelinePlayer* director = nullptr;
    std::vector<CutSceneTimeTrigger> eventTriggers;
    OrbitUI::CutSceneText* cutSceneAssets = nullptr;
    std::unique_ptr<CutSceneSaveState> cutSceneSaveState;

private:
    bool mWaitingForClick = false;
};
