#include "content/GameScene.h"
#include "content/SceneBuilders.h"

#include "engine/Random.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "presentation/Board.h"
#include "shell/OrbitAPI.h"
#include "stage/GameUI.h"
#include "ui/OrbitUIElement.h"
#include "ui/OrbitWindow.h"

#include <vector>

using namespace engine;

namespace content {

namespace {

/// The start-up shows the level's views only once the level begins: until its first hide they
/// stand laid out but unfilled (a placeholder board), and after it the sky would be empty until
/// the level starts. So the views are kept out of sight until that first hide, and sparkles cross
/// the sky while the level is on its way (from a generator of their own, as every cosmetic draw).
class StartUpCurtain : public Component {
public:
    std::vector<CanvasGroup*> curtains;
    SceneObject* board = nullptr;
    GameUI* ui = nullptr;

protected:
    void Update() override {
        if (!board) {
            return;
        }
        if (!mLifted) {
            // Without a start-up nothing hides the views: they are shown at once.
            const bool startUp = OrbitAPI::Instance && OrbitAPI::sStartUpOnStart;
            if (startUp && board->ActiveSelf()) {
                return;
            }
            // The start-up has hidden the views: the groups have done their part.
            for (CanvasGroup* group : curtains) {
                group->Destroy();
            }
            curtains.clear();
            mLifted = true;
        }
        if (board->ActiveSelf()) {
            // The level is shown: from here on the game hides and shows its views itself.
            Destroy();
            return;
        }
        const bool menuUp = ui && ui->windowMainMenu && ui->windowMainMenu->IsOpen();
        mUntilSparkle -= Time::UnscaledDeltaTime();
        if (!menuUp && mUntilSparkle <= 0.0f && OrbitAPI::Instance) {
            OrbitAPI::Instance->ShowSparkles(mRandom);
            mUntilSparkle = SPARKLE_INTERVAL;
        }
    }

private:
    static constexpr float SPARKLE_INTERVAL = 0.5f;
    RandomGenerator mRandom{2718};
    float mUntilSparkle = 0.0f;
    bool mLifted = false;
};

} // namespace

void BuildStartUpCurtain(Scene&, GameScene& parts) {
    if (!parts.board) {
        return;
    }
    auto* curtain = parts.uiObject->AddComponent<StartUpCurtain>();
    curtain->board = &parts.board->GetObject();
    curtain->ui = parts.ui;
    // The same children the start-up's hide and show flip: the active ones, except the windows
    // of the menu layer.
    const int menu = Layers::FromName("Menu");
    for (SceneObject* child : parts.uiObject->Children()) {
        if (!child->ActiveInHierarchy() ||
            (child->Layer() == menu && child->GetComponent<OrbitUI::OrbitUIElement>())) {
            continue;
        }
        auto* group = child->AddComponent<CanvasGroup>();
        group->SetAlpha(0.0f);
        curtain->curtains.push_back(group);
    }
}

} // namespace content
