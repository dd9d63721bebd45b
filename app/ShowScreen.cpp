#include "ShowScreen.h"

#include "content/GameScene.h"
#include "debug/DebugSettingsManager.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "shell/AdManager.h"
#include "shell/OrbitAPI.h"
#include "stage/GameUI.h"
#include "ui/OrbitWindow.h"

namespace {

void WithMenu(DebugSettingsManager& settings) {
    settings.MAIN_MENU = true;
}

/// The level itself behind the screen: no menu, cut scene or tutorial in front of it.
void StraightToTheLevel(DebugSettingsManager& settings) {
    settings.MAIN_MENU = false;
    settings.CUTSCENE_0 = false;
    settings.TUTORIAL_SWAP = false;
    settings.TUTORIAL_BOOSTER = false;
    settings.TUTORIAL_BOSS = false;
}

void WithAds(DebugSettingsManager& settings) {
    StraightToTheLevel(settings);
    settings.ALLOW_ADS = true;
}

/// The first level's cut scene, on a device that has not seen it (an empty data directory).
void FirstCutScene(DebugSettingsManager& settings) {
    settings.MAIN_MENU = false;
    settings.CUTSCENE_0 = true;
    settings.TUTORIAL_SWAP = true;
}

/// The first level's swap tutorial at once, without the cut scene that leads to it.
void SwapTutorial(DebugSettingsManager& settings) {
    settings.MAIN_MENU = false;
    settings.CUTSCENE_0 = false;
    settings.TUTORIAL_SWAP = true;
}

/// Opens its screen once, on the first frame the main loop runs.
class ScreenOpener : public engine::Component {
public:
    std::function<void()> open;

protected:
    void Update() override {
        if (open && OrbitAPI::Instance && OrbitAPI::Instance->IsMainLoopRunning()) {
            open();
            open = nullptr;
        }
    }
};

const std::vector<ShowScreen>& Table() {
    static const std::vector<ShowScreen> screens = {
        {"menu", WithMenu, nullptr},
        {"splash", WithMenu, nullptr},
        {"cutscene", FirstCutScene, nullptr},
        {"tutorial", SwapTutorial, nullptr},
        {"settings", StraightToTheLevel,
         [](const content::GameScene& scene) {
             if (scene.ui->settingsWindow) {
                 scene.ui->settingsWindow->Show();
             }
         }},
        {"wheel", StraightToTheLevel,
         [](const content::GameScene& scene) {
             if (scene.ui->windowPrizeWheel) {
                 scene.ui->windowPrizeWheel->Show();
             }
         }},
        // The start-up shows the banner by itself once the level is set up.
        {"banner", WithAds, nullptr},
        {"interstitial", WithAds,
         [](const content::GameScene&) {
             if (OrbitAPI::Instance) {
                 OrbitAPI::Instance->StartRoutine(AdManager::ShowInterstitialAd());
             }
         }},
    };
    return screens;
}

} // namespace

std::span<const ShowScreen> ShowScreens() {
    return Table();
}

std::vector<std::string> ShowScreenNames() {
    std::vector<std::string> names;
    for (const ShowScreen& screen : Table()) {
        names.push_back(screen.name);
    }
    return names;
}

void PrepareShowScreen(const std::string& name, content::GameScene& scene,
                       DebugSettingsManager& settings) {
    for (const ShowScreen& screen : Table()) {
        if (screen.name != name) {
            continue;
        }
        if (screen.configure) {
            screen.configure(settings);
        }
        if (screen.open) {
            auto* opener = scene.apiObject->AddComponent<ScreenOpener>();
            opener->open = [open = screen.open, scene] { open(scene); };
        }
    }
}
