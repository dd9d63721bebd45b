#pragma once

#include "engine/Lifetime.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "ui/Element.h"

#include <string>
#include <vector>

namespace engine {
class Canvas;
class SceneObject;
} // namespace engine

class SplashScreenManager;
class Tutorial;

namespace OrbitUI {
class BackgroundScene;
class Board;
class BoosterContainer;
class Boss;
class CutScene;
class FailedWindow;
class GoalsContainer;
class MainMenuWindow;
class OrbitBoardTutorial;
class OrbitButton;
class OrbitUIElement;
class OrbitWindow;
class PlayerProgress;
class SettingsWindow;
class SuccessWindow;
class UIMarkers;
} // namespace OrbitUI

/// The UI root on "_UI": every view of the game, wired by the scene, and lookups and bulk
/// operations over the UI elements below it.
class GameUI : public engine::Component {
public:
    /// Every OrbitUIElement under the root, inactive ones included, in hierarchy order; each gets
    /// its rect transform link and its main image.
    void Reload();
    /// The first existing element with that id, or nullptr. A destroyed element in the list
    /// makes it reload and go on scanning from the same place.
    OrbitUI::OrbitUIElement* GetElement(const std::string& id);
    bool IsWindowOpen();
    void CloseAllWindows();
    void SetElementActive(const std::string& id, bool active);
    void SetElementsActive(bool active);
    /// After the camera viewport changed.
    void UpdateScreenSpacePos();
    /// Flips the children that were active at the first call, except those on ignoreLayer.
    void ToggleActiveElements(int ignoreLayer);
    /// Lays the UI out again from the closest layout file (developer control).
    void RebuildUI();
    template <class T> std::vector<T*> GetElementsByType() const {
        return GetScene().FindObjectsOfType<T>(true);
    }

    /// What the UI build places this UI by when it reads no layout file; the scene sets it.
    std::vector<OrbitUI::Element> builtInLayout;
    engine::Canvas* canvasMain = nullptr;
    OrbitUI::PlayerProgress* playerProgress = nullptr;
    OrbitUI::BackgroundScene* backgroundScene = nullptr;
    OrbitUI::GoalsContainer* goalsContainer = nullptr;
    OrbitUI::Board* board = nullptr;
    OrbitUI::BoosterContainer* boosterContainer = nullptr;
    OrbitUI::OrbitBoardTutorial* tutorial = nullptr;
    OrbitUI::Boss* boss = nullptr;
    OrbitUI::SettingsWindow* settingsWindow = nullptr;
    std::vector<OrbitUI::CutScene*> cutScenes;
    OrbitUI::UIMarkers* markers = nullptr;
    OrbitUI::Board* visualBoard = nullptr;
    OrbitUI::OrbitWindow* windowSplashScreen = nullptr;
    OrbitUI::MainMenuWindow* windowMainMenu = nullptr;
    OrbitUI::SuccessWindow* windowMissionSuccess = nullptr;
    OrbitUI::FailedWindow* windowMissionFailed = nullptr;
    SplashScreenManager* splashScreen = nullptr;
    OrbitUI::OrbitButton* buttonShowSettings = nullptr;
    OrbitUI::OrbitButton* buttonMiniGame = nullptr;
    /// The prize wheel's window, which the mini-game button opens.
    OrbitUI::OrbitWindow* windowPrizeWheel = nullptr;
    std::vector<Tutorial*> tutorials;

    std::vector<OrbitUI::OrbitUIElement*> allOrbitElements;
    std::vector<OrbitUI::OrbitWindow*> windows;
    /// Empty slots (nullptr) where a child was inactive at the snapshot.
    std::vector<engine::SceneObject*> activeElements;

private:
    void BuildWindowList();

    /// One watch per entry of allOrbitElements, so a destroyed element reads as an empty slot.
    std::vector<engine::LifetimeWatch> mElementWatches;
    std::vector<engine::LifetimeWatch> mActiveWatches;
    bool mHasActiveSnapshot = false;
};
